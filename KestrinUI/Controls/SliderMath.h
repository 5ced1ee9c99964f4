#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace kestrin::ui {

// The glass slider's arithmetic. Values snap to the nearest multiple of the step counted from 0
// (halves away from zero), then clamp to the range. Degenerate input (equal or reversed ends, a
// step that is not positive, a track no wider than the knob, NaN) never yields NaN or a value
// outside the range: without a usable step the value is only clamped, without a usable track
// a drag keeps the value.
class SliderMath : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double knob READ knob CONSTANT)

public:
    using QObject::QObject;

    // The knob's diameter.
    static constexpr double knobSize = 16;
    double knob() const { return knobSize; }

    Q_INVOKABLE static double snap(double raw, double lower, double upper, double step);
    // The value under a pointer at `x` on a track `width` wide.
    Q_INVOKABLE static double valueAt(double x, double width, double value, double lower, double upper,
                                      double step);
    // One step up (direction > 0) or down (direction < 0); any other direction keeps the value.
    Q_INVOKABLE static double stepped(double value, int direction, double lower, double upper, double step);
    // How far the knob's left edge sits from the track's.
    Q_INVOKABLE static double knobOffset(double value, double width, double lower, double upper);
};

}  // namespace kestrin::ui
