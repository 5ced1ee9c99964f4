#pragma once
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "Porvalis/Bridge/ModelBridge.h"

namespace porvalis {

// The status menu as QML binds it: the model's published status line and check flag, the rows and
// buttons of its cards (StatusMenuState) and the calls its buttons make on the model.
// Main thread.
class StatusMenuSource : public ModelBridge {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString productName READ productName NOTIFY modelChanged)
    Q_PROPERTY(QString line READ line NOTIFY lineChanged)
    Q_PROPERTY(bool showsUpdateAll READ showsUpdateAll NOTIFY stateChanged)
    Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged)
    // [{id, name, accent, installed (a path, "" for none), label ("" for none)}]
    Q_PROPERTY(QVariantList rows READ rows NOTIFY stateChanged)

public:
    explicit StatusMenuSource(QObject* parent = nullptr);

    QString productName() const;
    QString line() const;
    bool showsUpdateAll() const;
    bool checking() const;
    QVariantList rows() const;

    // Updates every app with an update ready; asksFirst follows when some of them run.
    Q_INVOKABLE void updateAll();
    // Opens the app; refused follows when the check before its start refused it.
    Q_INVOKABLE void open(const QString& id);
    // The hub's silent information check, then, queued, the forced catalog load and app check.
    Q_INVOKABLE void check();
    Q_INVOKABLE void quit() const;
    // StatusMenuState::hoverAfterLeaving.
    Q_INVOKABLE QString hoverAfterLeaving(const QString& hovered, const QString& row) const;

signals:
    void lineChanged();
    void checkingChanged();
    // The cards changed: the rows and whether "Update All" shows.
    void stateChanged();
    // The model waits for the user's confirmation of the update of every app asked for.
    void asksFirst();
    // An app asked to open was refused, as changed or gone since the rescan that found it; the
    // window is told why right after, and the panel cannot show it.
    void refused();
};

}  // namespace porvalis
