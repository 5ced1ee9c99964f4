#pragma once
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "Porvalis/Bridge/ModelBridge.h"

namespace porvalis {

// What the banners and the empty-filter notice read from the model and the calls their buttons
// make. The texts are properties that change with everything they are made of. Main thread.
class BannerCalls : public ModelBridge {
    Q_OBJECT
    QML_ELEMENT
    // The app and the stray copy's path of a second-copy banner.
    Q_PROPERTY(QString appId MEMBER appId_ NOTIFY changed)
    Q_PROPERTY(QString path MEMBER path_ NOTIFY changed)
    // The model's second copies as [{id, path}], one banner each.
    Q_PROPERTY(QVariantList otherCopies READ otherCopies NOTIFY changed)
    // {title, detail} of the banner of the stray copy at `path`; empty when the
    // model lists no such copy.
    Q_PROPERTY(QVariantMap otherCopy READ otherCopy NOTIFY changed)
    // [{title, detail}], one banner for each folder the look-up searches that does not answer.
    Q_PROPERTY(QVariantList silentFolders READ silentFolders NOTIFY changed)
    // {symbol, title, line, action ("showAll", "checkAgain" or ""), actionTitle}.
    Q_PROPERTY(QVariantMap emptyFilter READ emptyFilter NOTIFY changed)

public:
    explicit BannerCalls(QObject* parent = nullptr);

    QVariantList otherCopies() const;
    QVariantMap otherCopy() const;
    QVariantList silentFolders() const;
    QVariantMap emptyFilter() const;

    Q_INVOKABLE void updatePorvalis() const;
    Q_INVOKABLE void reveal() const;
    // Queued: the press returns before the move starts.
    Q_INVOKABLE void trashOtherCopy();
    Q_INVOKABLE void showAll() const;
    // The hub's silent information check, then, queued, the forced catalog load and app check.
    Q_INVOKABLE void checkAgain();

signals:
    void changed();

private:
    QString appId_;
    QString path_;
};

}  // namespace porvalis
