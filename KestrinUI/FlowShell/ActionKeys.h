#pragma once
#include <QtQml/qqml.h>
#include <QObject>

namespace kestrin::ui {

// Which keys run an action bar's main action: none while busy or disabled; Ctrl+Return whenever it
// can run; Return alone only when the bar asks for it.
struct ActionKeys {
    Q_GADGET
    Q_PROPERTY(bool returnKey MEMBER returnKey CONSTANT)
    Q_PROPERTY(bool controlReturn MEMBER controlReturn CONSTANT)

public:
    bool returnKey = false;
    bool controlReturn = false;

    static ActionKeys of(bool enabled, bool returnKey, bool busy);
    friend bool operator==(const ActionKeys&, const ActionKeys&) = default;
};

// `ActionKeys.of(…)` in QML.
class ActionKeysTable : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ActionKeys)
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE kestrin::ui::ActionKeys of(bool enabled, bool returnKey, bool busy) const {
        return ActionKeys::of(enabled, returnKey, busy);
    }
};

// Makes `ActionKeys` a value type QML can hold.
struct ActionKeysValue {
    Q_GADGET
    QML_FOREIGN(kestrin::ui::ActionKeys)
    QML_VALUE_TYPE(actionKeys)
};

}  // namespace kestrin::ui
