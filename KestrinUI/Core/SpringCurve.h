#pragma once
#include <QEasingCurve>

#include "KestrinKit/Motion/MotionSpec.h"

// A spring as a Qt easing curve: the unit damped oscillator (mass 1, stiffness (2π / response)²,
// damping 4π × fraction / response) released at 0 towards 1, played over its settling duration.
namespace kestrin::ui::SpringCurve {

// The oscillator counts as settled once its remaining swing stays below this part of the distance.
inline constexpr double settledWithin = 0.001;

// Seconds until the swing stays within `settledWithin` of the end.
double settlingDuration(const MotionSpec::Spring& spring);
// The oscillator's position at `progress` (0 to 1) of its settling duration: 0 at 0, exactly 1 at 1.
double position(const MotionSpec::Spring& spring, double progress);
// A curve of custom type: Qt wants a plain function there, so only the family's springs have one
// (the five presets and the step dots' 0.4 / 0.8). Throws std::invalid_argument for any other spring.
QEasingCurve easing(const MotionSpec::Spring& spring);

}  // namespace kestrin::ui::SpringCurve
