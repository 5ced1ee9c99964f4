/*
 * Computes what replaces a timing or spring under reduced motion, a spring's physical constants
 * and text form, and the row delay. Both reduced() methods compare by value, so any copy with the
 * same numbers as the special constant is dropped too.
 */
#include "KestrinKit/Motion/MotionSpec.h"

#include <algorithm>
#include <charconv>
#include <numbers>

namespace kestrin::MotionSpec {

namespace {

constexpr double reducedDuration = 0.15;

std::string shortest(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

}  // namespace

std::optional<Timing> Timing::reduced() const {
    // The done card's slow entrance is dropped outright rather than hurried.
    if (*this == slow) return std::nullopt;
    return Timing{std::min(duration, reducedDuration), Curve::easeInOut()};
}

std::optional<Timing> Spring::reduced() const {
    // Progress bars jump to their value instead of gliding.
    if (*this == gentle) return std::nullopt;
    return Timing{reducedDuration, Curve::easeInOut()};
}

double Spring::stiffness() const {
    // The angular frequency in radians per second: a response of 0.35 gives about 17.95, and so a
    // stiffness near 322.
    const double angular = 2 * std::numbers::pi / response;
    return angular * angular;
}

double Spring::dampingCoefficient() const {
    // Twice the damping fraction times that frequency: 0.8 at 0.35 s gives about 28.7.
    return 4 * std::numbers::pi * damping / response;
}

std::string to_string(const Spring& spring) {
    return "spring(" + shortest(spring.response) + ", " + shortest(spring.damping) + ")";
}

double stagger(std::int64_t index) {
    // A negative index counts as row 0.
    return static_cast<double>(std::clamp<std::int64_t>(index, 0, 6)) * 0.03;
}

}  // namespace kestrin::MotionSpec
