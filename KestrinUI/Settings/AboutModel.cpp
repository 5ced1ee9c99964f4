/*
 * Feeds the About tab from an application context or from plain facts: setContext() and setInfo()
 * both end in setFacts(), which stores the values and signals what derives from them. Texts and
 * links are worked out from the stored config when read, and shown() decides which optional parts
 * appear. appear() runs the loader on a worker thread that posts its list back to the model's
 * thread, and disappear() stops and joins that worker. makeReport() fills the report that the
 * sheet shows, and compose() hands a text to the mail program.
 */
#include "KestrinUI/Settings/AboutModel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QVariantMap>

#include "KestrinKit/Text/Copy.h"
#include "KestrinUI/Core/QtText.h"
#include "KestrinUI/Diagnostics/Diagnostics.h"
#include "KestrinUI/Services/OpenNotices.h"
#include "KestrinUI/System/Links.h"

namespace kestrin::ui {

namespace {

// A configured URL as Qt holds it; none when the value is absent or forms no URL.
std::optional<QUrl> urlOf(const std::optional<platform::Url>& url) {
    if (!url) return std::nullopt;
    QUrl made(qtText(url->absoluteString()), QUrl::StrictMode);
    // A relative text such as "apps/list" is a valid QUrl but has no scheme, so it counts as none.
    if (!made.isValid() || made.scheme().isEmpty()) return std::nullopt;
    return made;
}

std::optional<std::chrono::system_clock::time_point> executableModified() {
    const QDateTime modified = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    // Qt gives an invalid time when the file cannot be found or read; that must not pass as a
    // date.
    if (!modified.isValid()) return std::nullopt;
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(modified.toMSecsSinceEpoch()));
}

std::vector<BoxCatalog::App> liveLoad(const std::optional<platform::Url>& from, std::string_view excluding,
                                      std::stop_token stop) {
    return BoxCatalog::load(from, excluding, std::move(stop), BoxCatalog::Env::live());
}

}  // namespace

// The hub depends on the others: hasOthers false with hubIsURL true hides both. Support needs an
// address and a mail link that formed.
AboutModel::Shown AboutModel::shown(bool hasReleaseDay, bool siteIsURL, bool hasSupportAddress,
                                    bool supportMailIsURL, bool hasOthers, bool hubIsURL) {
    return {hasReleaseDay, siteIsURL, hasSupportAddress && supportMailIsURL, hasOthers,
            hasOthers && hubIsURL};
}

// A configured text that does not parse falls through to the modification time instead of ending
// with no day. `modified` is called only when the config gives none.
std::optional<ReleaseDay> AboutModel::releaseDayFrom(const OwnerConfig& config, const Modified& modified) {
    if (const auto text = config.string("KSReleaseDate"))
        if (const auto day = ReleaseDay::parse(*text)) return day;
    if (const auto date = modified()) return ReleaseDay(*date);
    return std::nullopt;
}

std::optional<ReleaseDay> AboutModel::releaseDay() {
    // Reads the running build's own config, not config_, so facts given through setInfo() or
    // setFacts() do not move the release line.
    static const std::optional<ReleaseDay> day = releaseDayFrom(OwnerConfig(), executableModified);
    return day;
}

AboutModel::AboutModel(QObject* parent) : QObject(parent), loader_(liveLoad) {
    // Without a current context the facts stay empty until one of the setters is called.
    if (auto current = AppContext::current()) setContext(std::move(current));
}

AboutModel::~AboutModel() {
    // Stops the worker while the model's members still exist.
    disappear();
}

// The context must not be null, as it is read at once. It is also kept, because makeReport() and
// compose() work from it.
void AboutModel::setContext(std::shared_ptr<const AppContext> context) {
    context_ = std::move(context);
    setFacts(context_->bundleId(), context_->config(), context_->version(), context_->build());
}

// Leaves context_ and the loaded apps alone: a context set earlier still supplies the report, and
// a new config's list of apps is fetched at the next appear().
void AboutModel::setFacts(std::string bundleId, OwnerConfig config, std::string version, std::string build) {
    bundleId_ = std::move(bundleId);
    config_ = std::move(config);
    version_ = std::move(version);
    build_ = std::move(build);
    emit factsChanged();
    // The default privacy line and the hub row follow the facts too.
    emit linesChanged();
    emit othersChanged();
}

void AboutModel::setInfo(const QVariantMap& info) {
    platform::PropertyList::Dictionary dictionary;
    for (auto it = info.begin(); it != info.end(); ++it)
        dictionary[it.key().toStdString()] = platform::PropertyList{it.value().toString().toStdString()};
    // Stored before setFacts() emits factsChanged, which is also the signal for `info`, so a
    // reader gets the new map.
    info_ = info;
    const OwnerConfig config(dictionary);
    // A missing short version reads "1.0" and a missing build is empty, which makes "1.0 ()" in
    // versionLine().
    setFacts(info.value("CFBundleIdentifier").toString().toStdString(), config,
             info.value("CFBundleShortVersionString", "1.0").toString().toStdString(),
             info.value("CFBundleVersion").toString().toStdString());
}

AboutModel::Shown AboutModel::visible() const {
    // An absent link comes back as an empty QUrl, which is not valid, so isValid() answers both
    // for a missing link and for a malformed one.
    return shown(releaseDay().has_value(), siteLink().isValid(), config_.supportEmail().has_value(),
                 supportLink().isValid(), !others_.empty(), hubLink().isValid());
}

QString AboutModel::productName() const {
    return qtText(Product(config_).name);
}

QString AboutModel::maker() const {
    return qtText(Copy::Settings::maker());
}

QString AboutModel::versionLine() const {
    return qtText(Copy::Settings::version(version_ + " (" + build_ + ")"));
}

QString AboutModel::copyright() const {
    if (const auto line = config_.string("NSHumanReadableCopyright")) return qtText(*line);
    return qtText("© " + Copy::Settings::maker());
}

QString AboutModel::releaseLine() const {
    const auto day = releaseDay();
    return day ? qtText(Copy::released(day->daysSince1970())) : QString();
}

QVariant AboutModel::privacyLineValue() const {
    return privacyLine_ ? QVariant(*privacyLine_) : QVariant();
}

void AboutModel::setPrivacyLine(const QVariant& line) {
    // Undefined or null from QML removes the override, and privacyText() returns to the kit's
    // text.
    if (line.isValid() && !line.isNull())
        privacyLine_ = line.toString();
    else
        privacyLine_.reset();
    emit linesChanged();
}

QString AboutModel::privacyText() const {
    return privacyLine_ ? *privacyLine_ : qtText(Copy::Settings::privacy(Product(config_).name));
}

QUrl AboutModel::siteLink() const {
    return Links::site(config_).value_or(QUrl());
}

QString AboutModel::siteTitle() const {
    return qtText(Copy::Settings::siteLink(Product(config_).name));
}

QString AboutModel::supportAddress() const {
    return qtText(config_.supportEmail().value_or(""));
}

QUrl AboutModel::supportLink() const {
    return Links::supportMail(config_).value_or(QUrl());
}

QString AboutModel::supportLine() const {
    return qtText(Copy::Settings::supportLine(supportAddress().toStdString()));
}

QString AboutModel::caption() const {
    return qtText(Copy::Diagnostics::caption(supportAddress().toStdString(), Product(config_).name));
}

QUrl AboutModel::hubLink() const {
    return urlOf(config_.porvalisURL()).value_or(QUrl());
}

QString AboutModel::otherAppsTitle() const {
    return qtText(Copy::Settings::otherApps(Product(config_).boxName));
}

QString AboutModel::getAllTitle() const {
    return qtText(Copy::Settings::getAllInBox(Product(config_).boxName));
}

QVariantList AboutModel::others() const {
    QVariantList list;
    for (const auto& app : others_)
        list << QVariantMap{{"id", qtText(app.id)},
                            {"name", qtText(app.name)},
                            {"line", qtText(app.line)},
                            {"url", QUrl(qtText(app.url.absoluteString()))}};
    return list;
}

void AboutModel::appear() {
    // With the other apps switched off no request is made; turning them on later loads nothing
    // until the next appear().
    if (!showsOtherApps_) return;
    // An earlier worker is stopped and joined first, so appearing twice leaves one running.
    disappear();
    const auto from = config_.boxAppsURL();
    QPointer<AboutModel> self(this);
    // The worker gets copies of the loader, the address and the bundle identifier, so it reads no
    // member that the main thread may be changing. `self` serves only to deliver the result.
    load_ = std::jthread([self, from, loader = loader_, excluding = bundleId_](std::stop_token stop) {
        auto apps = loader(from, excluding, stop);
        // A cancelled load posts nothing, and the apps already listed stay.
        if (stop.stop_requested()) return;
        // Delivered on the main thread; dropped when the model is gone first.
        QMetaObject::invokeMethod(
            self.data(),
            [self, apps = std::move(apps)]() mutable {
                // Checked again here because the model can be destroyed between the posting and
                // the delivery.
                if (!self) return;
                self->others_ = std::move(apps);
                emit self->othersChanged();
            },
            Qt::QueuedConnection);
    });
}

void AboutModel::disappear() {
    // Not joinable means never started or already joined, so calling this repeatedly is harmless.
    if (!load_.joinable()) return;
    load_.request_stop();
    // Blocks until the loader returns, so how soon the tab goes depends on how quickly the loader
    // heeds the stop token.
    load_.join();
}

// Keeps the value for QML to read back and wraps it in a function that calls it when a report is
// made. setReportFields() writes the same function, so whichever setter ran last supplies the
// fields.
void AboutModel::setReportFieldsValue(const QJSValue& fields) {
    reportFieldsValue_ = fields;
    reportFields_ = [fields]() mutable {
        DiagnosticReport::Facts facts;
        // A value that is no function adds no fields, and the report is still made.
        if (!fields.isCallable()) return facts;
        const QVariantList pairs = fields.call().toVariant().toList();
        for (const QVariant& pair : pairs) {
            const QVariantList two = pair.toList();
            // Only exact pairs count: ["Plan", 3] becomes "Plan" and "3", while a row of one or
            // three entries is skipped.
            if (two.size() == 2)
                facts.emplace_back(two[0].toString().toStdString(), two[1].toString().toStdString());
        }
        return facts;
    };
    emit reportFieldsChanged();
}

void AboutModel::makeReport() {
    const auto extra = reportFields_ ? reportFields_() : DiagnosticReport::Facts{};
    // With a context the report draws on it; otherwise it is put together from the stored facts,
    // this machine and the log lines for bundleId_.
    report_ = context_ ? Diagnostics::report(*context_, extra)
                       : Diagnostics::report(Product(config_).name, version_, build_,
                                             Diagnostics::Machine::current(), extra,
                                             Diagnostics::logLines(bundleId_));
    emit reportChanged();
}

void AboutModel::dismissReport() {
    // The sheet may report its going more than once; only the first call signals a change.
    if (!report_) return;
    report_.reset();
    emit reportChanged();
}

void AboutModel::compose(const QString& text) const {
    if (!context_) return;
    // The sheet is gone by the time the mail program has answered: the window says so and offers
    // the report to copy.
    const auto address = context_->config().supportEmail();
    // Only the notice uses this text; without a support address it reads just "mailto:".
    const auto target = QStringLiteral("mailto:") + QString::fromStdString(address.value_or(""));
    Diagnostics::compose(*context_, text, OpenNotices::tellWindow(target, text));
}

}  // namespace kestrin::ui
