#pragma once
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "Porvalis/Bridge/ModelBridge.h"

namespace porvalis {

// One app's detail page as QML binds it: its catalog row, facts, failure, What's New block,
// points, screenshots and other copies, re-read from the model whenever the app's own card
// changes, the cards are reset, the model publishes copies or screenshots, the screenshot index
// changes, or the appearance turns. Main thread.
class DetailSource : public ModelBridge {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString appId READ appId WRITE setAppId NOTIFY appIdChanged)
    // Which variant of the screenshots to show.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    // The model has a card and a card view for the id.
    Q_PROPERTY(bool present READ present NOTIFY changed)
    // `name`, `line`, `url`, `accent` (the row's accent name) and `installed` (the installed
    // copy's path, "" for none).
    Q_PROPERTY(QVariantMap row READ row NOTIFY changed)
    // [{label, value}] in the page's order.
    Q_PROPERTY(QVariantList facts READ facts NOTIFY changed)
    // The card view's detail line, "" for none, and what its "Show in Folder" reveals, "" for none.
    Q_PROPERTY(QString detailLine READ detailLine NOTIFY changed)
    Q_PROPERTY(QString failureReveal READ failureReveal NOTIFY changed)
    // `manage`, `whatsNewAbove`, `whatItDoes`, `shots`, `whatsNewBelow`.
    Q_PROPERTY(QVariantMap sections READ sections NOTIFY changed)
    // Remove… and Show in Folder may run now: the File menu's rules for the app, so both are dimmed
    // together.
    Q_PROPERTY(bool removable READ removable NOTIFY changed)
    Q_PROPERTY(bool revealable READ revealable NOTIFY changed)
    // `card` and `history` entries ({version, heading, chip, chipReady, age, notes, showsUpdate,
    // spoken}), `foot` ("" for none), `hasHistory`, `olderOnWebsite`; empty without a block.
    Q_PROPERTY(QVariantMap whatsNew READ whatsNew NOTIFY changed)
    Q_PROPERTY(QStringList points READ points NOTIFY changed)
    // [{source, caption}] for the appearance, in catalog order, only those available.
    Q_PROPERTY(QVariantList images READ images NOTIFY changed)
    // [{path, line}] for every copy other than the installed one.
    Q_PROPERTY(QVariantList otherCopies READ otherCopies NOTIFY changed)

public:
    explicit DetailSource(QObject* parent = nullptr);

    QString appId() const { return appId_; }
    void setAppId(const QString& id);
    bool dark() const { return dark_; }
    void setDark(bool dark);

    bool present() const { return present_; }
    QVariantMap row() const { return row_; }
    QVariantList facts() const { return facts_; }
    QString detailLine() const { return detailLine_; }
    QString failureReveal() const { return failureReveal_; }
    QVariantMap sections() const { return sections_; }
    bool removable() const { return removable_; }
    bool revealable() const { return revealable_; }
    QVariantMap whatsNew() const { return whatsNew_; }
    QStringList points() const { return points_; }
    QVariantList images() const { return images_; }
    QVariantList otherCopies() const { return otherCopies_; }

    // The points of each column at `width`: a list of one or two lists.
    Q_INVOKABLE QVariantList pointColumns(const QStringList& points, double width) const;
    // A fact value's pixel size: `full` while its one line (`oneLine` wide) fits `width`, else smaller.
    Q_INVOKABLE double factPixelSize(double full, double oneLine, double width) const;
    // The model's operations on this app.
    Q_INVOKABLE void primaryAction() const;
    Q_INVOKABLE void requestRemove() const;
    // Shows one file in the file manager through the model's system calls; nothing while its place
    // does not answer (platform::PlaceReader::answers).
    Q_INVOKABLE void reveal(const QString& path) const;
    // An arrow key while the viewer may be open: moves the model's screenshot and answers true,
    // or answers false when no screenshot is open.
    Q_INVOKABLE bool step(int delta) const;

signals:
    void appIdChanged();
    void darkChanged();
    void changed();

private:
    void reload();

    QString appId_;
    bool dark_ = false;

    bool present_ = false;
    QVariantMap row_;
    QVariantList facts_;
    QString detailLine_;
    QString failureReveal_;
    QVariantMap sections_;
    bool removable_ = false;
    bool revealable_ = false;
    QVariantMap whatsNew_;
    QStringList points_;
    QVariantList images_;
    QVariantList otherCopies_;
    std::int64_t imageCount_ = 0;
};

}  // namespace porvalis
