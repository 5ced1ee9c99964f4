#pragma once
#include <QtQml/qqmlregistration.h>
#include <QJSValue>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string_view>
#include <thread>
#include <vector>

#include "KestrinKit/Box/BoxCatalog.h"
#include "KestrinKit/Diagnostics/DiagnosticReport.h"
#include "KestrinKit/Updates/ReleaseDay.h"
#include "KestrinUI/Core/AppContext.h"

namespace kestrin::ui {

// The About tab's facts and actions: who the application is, its links, the report for support
// and the other apps of the box. The other apps load on a worker thread while the tab is on screen
// and land on the main thread; a tab that goes cancels the load. Main thread otherwise.
class AboutModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString productName READ productName NOTIFY factsChanged)
    // The maker's company name, never looked up.
    Q_PROPERTY(QString maker READ maker CONSTANT)
    Q_PROPERTY(QString versionLine READ versionLine NOTIFY factsChanged)
    // The Info.plist's "NSHumanReadableCopyright", else "© <maker>".
    Q_PROPERTY(QString copyright READ copyright NOTIFY factsChanged)
    // Empty when there is no release day.
    Q_PROPERTY(QString releaseLine READ releaseLine NOTIFY factsChanged)
    Q_PROPERTY(QString aboutLine MEMBER aboutLine_ NOTIFY linesChanged)
    // Undefined shows the kit's privacy text; any text, even empty, shows as given.
    Q_PROPERTY(QVariant privacyLine READ privacyLineValue WRITE setPrivacyLine NOTIFY linesChanged)
    Q_PROPERTY(QString privacyText READ privacyText NOTIFY linesChanged)
    Q_PROPERTY(bool showsOtherApps MEMBER showsOtherApps_ NOTIFY showsOtherAppsChanged)
    // A function answering [[label, value], …], called for every report.
    Q_PROPERTY(
        QJSValue reportFields READ reportFieldsValue WRITE setReportFieldsValue NOTIFY reportFieldsChanged)
    Q_PROPERTY(QUrl siteLink READ siteLink NOTIFY factsChanged)
    Q_PROPERTY(QString siteTitle READ siteTitle NOTIFY factsChanged)
    Q_PROPERTY(QString supportAddress READ supportAddress NOTIFY factsChanged)
    Q_PROPERTY(QUrl supportLink READ supportLink NOTIFY factsChanged)
    Q_PROPERTY(QString supportLine READ supportLine NOTIFY factsChanged)
    Q_PROPERTY(QString caption READ caption NOTIFY factsChanged)
    Q_PROPERTY(QUrl hubLink READ hubLink NOTIFY factsChanged)
    Q_PROPERTY(QString otherAppsTitle READ otherAppsTitle NOTIFY factsChanged)
    Q_PROPERTY(QString getAllTitle READ getAllTitle NOTIFY factsChanged)
    // [{id, name, line, url}]: from the network, shown as plain text.
    Q_PROPERTY(QVariantList others READ others NOTIFY othersChanged)
    Q_PROPERTY(bool showsSite READ showsSite NOTIFY factsChanged)
    Q_PROPERTY(bool showsSupport READ showsSupport NOTIFY factsChanged)
    Q_PROPERTY(bool showsOthers READ showsOthers NOTIFY othersChanged)
    Q_PROPERTY(bool showsHub READ showsHub NOTIFY othersChanged)
    // The report on screen; while there is one the diagnostics sheet shows.
    Q_PROPERTY(QString report READ report NOTIFY reportChanged)
    Q_PROPERTY(bool hasReport READ hasReport NOTIFY reportChanged)
    // The Info.plist texts when there is no application context (tests, the gallery).
    Q_PROPERTY(QVariantMap info WRITE setInfo READ infoMap NOTIFY factsChanged)

public:
    using Loader = std::function<std::vector<BoxCatalog::App>(
        const std::optional<platform::Url>& from, std::string_view excluding, std::stop_token stop)>;
    using Modified = std::function<std::optional<std::chrono::system_clock::time_point>()>;

    // Which optional elements show, in both looks.
    struct Shown {
        bool release = false;
        bool site = false;
        bool support = false;
        bool others = false;
        bool hub = false;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    static Shown shown(bool hasReleaseDay, bool siteIsURL, bool hasSupportAddress, bool supportMailIsURL,
                       bool hasOthers, bool hubIsURL);

    // "KSReleaseDate" when it is a real day, else the day `modified` answers, else none.
    static std::optional<ReleaseDay> releaseDayFrom(const OwnerConfig& config, const Modified& modified);
    // releaseDayFrom the running build and its executable's modification time, worked out once per
    // process.
    static std::optional<ReleaseDay> releaseDay();

    explicit AboutModel(QObject* parent = nullptr);
    ~AboutModel() override;

    // The context (AppContext::current() unless set) and the loader (BoxCatalog::load on the live
    // site unless set) are set before the tab appears.
    void setContext(std::shared_ptr<const AppContext> context);
    // Without an application context (tests, the gallery) the facts come from these.
    void setFacts(std::string bundleId, OwnerConfig config, std::string version, std::string build);
    void setLoader(Loader loader) { loader_ = std::move(loader); }
    void setReportFields(std::function<DiagnosticReport::Facts()> fields) {
        reportFields_ = std::move(fields);
    }

    QString productName() const;
    QString maker() const;
    QString versionLine() const;
    QString copyright() const;
    QString releaseLine() const;
    QString privacyText() const;
    QUrl siteLink() const;
    QString siteTitle() const;
    QString supportAddress() const;
    QUrl supportLink() const;
    QString supportLine() const;
    QString caption() const;
    QUrl hubLink() const;
    QString otherAppsTitle() const;
    QString getAllTitle() const;
    QVariantList others() const;
    bool showsSite() const { return visible().site; }
    bool showsSupport() const { return visible().support; }
    bool showsOthers() const { return visible().others; }
    bool showsHub() const { return visible().hub; }
    QString report() const { return report_.value_or(QString()); }
    bool hasReport() const { return report_.has_value(); }

    // The tab came on screen: loads the other apps when they are shown at all.
    Q_INVOKABLE void appear();
    // The tab went: the load is cancelled and its answer dropped.
    Q_INVOKABLE void disappear();
    // "Send a report": a fresh report from the context and the application's fields.
    Q_INVOKABLE void makeReport();
    // The sheet went, by whatever means.
    Q_INVOKABLE void dismissReport();
    // Hands the report to the desktop's mail program; nothing without an application context.
    Q_INVOKABLE void compose(const QString& text) const;

signals:
    void factsChanged();
    void linesChanged();
    void showsOtherAppsChanged();
    void reportFieldsChanged();
    void othersChanged();
    void reportChanged();

private:
    Shown visible() const;
    QVariant privacyLineValue() const;
    void setPrivacyLine(const QVariant& line);
    QJSValue reportFieldsValue() const { return reportFieldsValue_; }
    void setReportFieldsValue(const QJSValue& fields);
    void setInfo(const QVariantMap& info);
    QVariantMap infoMap() const { return info_; }

    std::shared_ptr<const AppContext> context_;
    std::string bundleId_;
    OwnerConfig config_;
    std::string version_;
    std::string build_;
    QVariantMap info_;
    Loader loader_;
    std::function<DiagnosticReport::Facts()> reportFields_;
    QJSValue reportFieldsValue_;
    QString aboutLine_;
    std::optional<QString> privacyLine_;
    bool showsOtherApps_ = false;
    std::vector<BoxCatalog::App> others_;
    std::optional<QString> report_;
    std::jthread load_;
};

}  // namespace kestrin::ui
