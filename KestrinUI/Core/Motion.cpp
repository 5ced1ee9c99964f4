/*
 * Turns the timing and spring specs into a duration with a Qt easing curve. The presets are built
 * through the same conversions and cached. Overloads that take `reduced` choose between the full
 * animation, the spec's substitute and, where the result is optional, none, which the caller must
 * handle.
 */
#include "KestrinUI/Core/Motion.h"

#include <QPointF>

#include "KestrinKit/Variants/Overloaded.h"
#include "KestrinUI/Core/SpringCurve.h"

namespace kestrin::ui::Motion {
namespace {

QEasingCurve bezier(float x1, float y1, float x2, float y2) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // Qt starts the spline at (0, 0); ending it at (1, 1) makes the animation arrive at its
    // target.
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

// The fallback is what lets `snappy`, `bouncy` and `soft` return a plain Animation even when their
// spring has no substitute.
Animation reducedOrFallback(const MotionSpec::Spring& spring) {
    if (auto substitute = spring.reduced()) return timing(*substitute);
    return timing({0.15, MotionSpec::Curve::easeInOut()});
}

}  // namespace

QEasingCurve easing(const MotionSpec::Curve& curve) {
    // With no catch-all lambda, a new kind of curve does not compile until it is handled here.
    return std::visit(Overloaded{
                          [](const MotionSpec::Curve::Bezier& b) { return bezier(b.x1, b.y1, b.x2, b.y2); },
                          [](MotionSpec::Curve::EaseIn) { return bezier(0.42f, 0, 1, 1); },
                          [](MotionSpec::Curve::EaseOut) { return bezier(0, 0, 0.58f, 1); },
                          [](MotionSpec::Curve::EaseInOut) { return bezier(0.42f, 0, 0.58f, 1); },
                      },
                      curve.value);
}

Animation timing(const MotionSpec::Timing& timing) {
    return {timing.duration, easing(timing.curve)};
}

std::optional<Animation> timing(const MotionSpec::Timing& timing, bool reduced) {
    // The parameter hides the function of the same name, so the call needs its namespace.
    if (!reduced) return Motion::timing(timing);
    if (auto substitute = timing.reduced()) return Motion::timing(*substitute);
    return std::nullopt;
}

Animation spring(const MotionSpec::Spring& spring) {
    // An easing curve knows only progress from 0 to 1, so the spring's length has to travel beside
    // it; both must come from the same spring.
    return {SpringCurve::settlingDuration(spring), SpringCurve::easing(spring)};
}

std::optional<Animation> spring(const MotionSpec::Spring& spring, bool reduced) {
    if (!reduced) return Motion::spring(spring);
    if (auto substitute = spring.reduced()) return timing(*substitute);
    return std::nullopt;
}

SpringAnimation springAnimation(const MotionSpec::Spring& spring) {
    // Filled by position: all four fields are doubles, so reordering them in the struct would mix
    // them up without an error.
    return {1, spring.stiffness(), spring.dampingCoefficient(), SpringCurve::settlingDuration(spring)};
}

// Each preset is a function's static: built on the first call, once even when threads race, and
// valid as a reference until the program exits.
const Animation& brief() {
    static const Animation made = timing(MotionSpec::brief);
    return made;
}
const Animation& quick() {
    static const Animation made = timing(MotionSpec::quick);
    return made;
}
const Animation& standard() {
    static const Animation made = timing(MotionSpec::standard);
    return made;
}
const Animation& glide() {
    static const Animation made = timing(MotionSpec::glide);
    return made;
}
const Animation& quickIn() {
    static const Animation made = timing(MotionSpec::quickIn);
    return made;
}
const Animation& slow() {
    static const Animation made = timing(MotionSpec::slow);
    return made;
}
const Animation& slower() {
    static const Animation made = timing(MotionSpec::slower);
    return made;
}
const Animation& slowest() {
    static const Animation made = timing(MotionSpec::slowest);
    return made;
}
// From here to `soft` the presets are springs, so caching also saves working out the settling
// duration again.
const Animation& snappy() {
    static const Animation made = spring(MotionSpec::snappy);
    return made;
}
const Animation& gentle() {
    static const Animation made = spring(MotionSpec::gentle);
    return made;
}
const Animation& springy() {
    static const Animation made = spring(MotionSpec::springy);
    return made;
}
const Animation& bouncy() {
    static const Animation made = spring(MotionSpec::bouncy);
    return made;
}
const Animation& soft() {
    static const Animation made = spring(MotionSpec::soft);
    return made;
}

Animation snappy(bool reduced) {
    // Returned by value, so a caller may change its copy without touching the cached preset.
    return reduced ? reducedOrFallback(MotionSpec::snappy) : snappy();
}
Animation bouncy(bool reduced) {
    return reduced ? reducedOrFallback(MotionSpec::bouncy) : bouncy();
}
Animation soft(bool reduced) {
    return reduced ? reducedOrFallback(MotionSpec::soft) : soft();
}
std::optional<Animation> gentle(bool reduced) {
    // Goes through the optional overload, not the cached `gentle()`, so the curve is made anew at
    // each call that is not reduced.
    return spring(MotionSpec::gentle, reduced);
}

}  // namespace kestrin::ui::Motion
