#pragma once
#include <QtQml/qqml.h>
#include <QObject>

namespace kestrin::ui {

// What an area is doing while it works: a known share done (0 to 1), or an unknown amount. Two
// fractions are equal when their numbers are (so a NaN fraction equals nothing); a fraction never
// equals unknown.
class AreaBusy {
    Q_GADGET
    Q_PROPERTY(bool known READ known CONSTANT)
    Q_PROPERTY(double fraction READ fraction CONSTANT)

public:
    AreaBusy() = default;
    static AreaBusy of(double fraction) { return AreaBusy(true, fraction); }
    static AreaBusy unknown() { return AreaBusy(false, 0); }

    bool known() const { return known_; }
    // The share done; 0 for unknown.
    double fraction() const { return fraction_; }

    friend bool operator==(const AreaBusy&, const AreaBusy&) = default;

private:
    AreaBusy(bool known, double fraction) : known_(known), fraction_(fraction) {}

    bool known_ = false;
    double fraction_ = 0;
};

// Busy states in QML: `busy: AreaBusy.fraction(0.4)`, `AreaBusy.unknown()`; idle is undefined.
class AreaBusyValues : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AreaBusy)
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE kestrin::ui::AreaBusy fraction(double share) const { return AreaBusy::of(share); }
    Q_INVOKABLE kestrin::ui::AreaBusy unknown() const { return AreaBusy::unknown(); }
};

// Makes `AreaBusy` a value type QML can hold, compare and hand back.
struct AreaBusyValue {
    Q_GADGET
    QML_FOREIGN(kestrin::ui::AreaBusy)
    QML_VALUE_TYPE(areaBusy)
};

}  // namespace kestrin::ui
