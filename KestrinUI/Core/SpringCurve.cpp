/*
 * Turns a damped spring into a Qt easing curve by scaling progress to the spring's settling time
 * and evaluating the oscillator there. Qt's custom easing takes a bare function pointer with no
 * room for parameters, so each known spring gets its own template instance, and a table maps
 * spring values to those functions.
 */
#include "KestrinUI/Core/SpringCurve.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace kestrin::ui::SpringCurve {
namespace {

// The spring is bound by reference at compile time, so it must be a constant with static storage.
template <const MotionSpec::Spring& spring>
qreal springEase(qreal progress) {
    return position(spring, progress);
}

struct Known {
    MotionSpec::Spring spring;
    QEasingCurve::EasingFunction function;
};

// The step dots of the permission flow use their own spring.
inline constexpr MotionSpec::Spring stepDots{0.4, 0.8};

const Known known[] = {
    {MotionSpec::snappy, &springEase<MotionSpec::snappy>},
    {MotionSpec::gentle, &springEase<MotionSpec::gentle>},
    {MotionSpec::springy, &springEase<MotionSpec::springy>},
    {MotionSpec::bouncy, &springEase<MotionSpec::bouncy>},
    {MotionSpec::soft, &springEase<MotionSpec::soft>},
    {stepDots, &springEase<stepDots>},
};

double angularFrequency(const MotionSpec::Spring& spring) {
    return 2 * std::numbers::pi / spring.response;
}

}  // namespace

double settlingDuration(const MotionSpec::Spring& spring) {
    const double omega = angularFrequency(spring);
    // Critically or over-damped springs do not swing; the underdamped envelope is used at its limit.
    const double zeta = std::min(spring.damping, 0.999);
    // For 0.4 / 0.8 the envelope is 0.001 × 0.6 and the decay rate 0.8 × 15.71, which gives about
    // 0.59 s.
    const double envelope = settledWithin * std::sqrt(1 - zeta * zeta);
    return -std::log(envelope) / (zeta * omega);
}

double position(const MotionSpec::Spring& spring, double progress) {
    if (progress <= 0) return 0;
    // The formula still leaves a small remainder at settling time, so the end is pinned.
    if (progress >= 1) return 1;
    const double omega = angularFrequency(spring);
    const double t = progress * settlingDuration(spring);
    const double zeta = spring.damping;
    if (zeta >= 1) return 1 - std::exp(-omega * t) * (1 + omega * t);
    const double damped = omega * std::sqrt(1 - zeta * zeta);
    return 1 - std::exp(-zeta * omega * t) *
                   (std::cos(damped * t) + zeta * omega / damped * std::sin(damped * t));
}

QEasingCurve easing(const MotionSpec::Spring& spring) {
    for (const auto& entry : known) {
        if (entry.spring == spring) {
            QEasingCurve curve;
            curve.setCustomType(entry.function);
            return curve;
        }
    }
    throw std::invalid_argument("no easing function for " + MotionSpec::to_string(spring));
}

}  // namespace kestrin::ui::SpringCurve
