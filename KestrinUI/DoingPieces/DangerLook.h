#pragma once
#include <QtQml/qqml.h>
#include <QObject>

namespace kestrin::ui {

// How the red confirm button draws in a state: dimmed when disabled, dimmed and (unless motion is
// reduced) a little smaller while pressed.
struct DangerLook {
    Q_GADGET
    Q_PROPERTY(double opacity MEMBER opacity CONSTANT)
    Q_PROPERTY(double scale MEMBER scale CONSTANT)

public:
    double opacity = 1;
    double scale = 1;

    static DangerLook of(bool enabled, bool pressed, bool reduceMotion);
    friend bool operator==(const DangerLook&, const DangerLook&) = default;
};

// `DangerLook.of(…)` in QML.
class DangerLookTable : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(DangerLook)
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE kestrin::ui::DangerLook of(bool enabled, bool pressed, bool reduceMotion) const {
        return DangerLook::of(enabled, pressed, reduceMotion);
    }
};

// Makes `DangerLook` a value type QML can hold.
struct DangerLookValue {
    Q_GADGET
    QML_FOREIGN(kestrin::ui::DangerLook)
    QML_VALUE_TYPE(dangerLook)
};

}  // namespace kestrin::ui
