#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariantList>

class QQmlEngine;
class QJSEngine;

namespace kestrin::ui {

// How a piece of work ended, as a notice card shows it: `Done` with the caller's symbol (or the
// drawn check when there is none) on an accent disc, `Failed` with a warning triangle and `Locked`
// with a lock, both on a plain disc whatever symbol is given. A card keeps its first two actions.
class NoticeOutcome : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Value { Done, Failed, Locked };
    Q_ENUM(Value)

    static constexpr int keptActions = 2;

    static NoticeOutcome* create(QQmlEngine*, QJSEngine*) { return new NoticeOutcome; }

    // The badge's symbol; empty means the drawn check.
    Q_INVOKABLE static QString badgeSymbol(int outcome, const QString& symbol);
    // Whether the badge is the accent disc with its coloured shadow.
    Q_INVOKABLE static bool accented(int outcome) { return outcome == Done; }
    Q_INVOKABLE static QVariantList kept(const QVariantList& actions) { return actions.mid(0, keptActions); }
};

}  // namespace kestrin::ui
