#pragma once
#include <QEasingCurve>
#include <optional>

#include "KestrinKit/Motion/MotionSpec.h"

// The one place where the family's timings and springs become animations that Qt Quick runs, with
// the reduced-motion substitutes every animated piece relies on. Needs only Qt Core.
namespace kestrin::ui::Motion {

// An animation as a Qt Quick animation takes it.
struct Animation {
    double duration = 0;  // seconds
    QEasingCurve easing;
    friend bool operator==(const Animation&, const Animation&) = default;
};

// A spring as a physics-driven animation takes it (a unit mass), lasting its settling duration.
struct SpringAnimation {
    double mass = 1;
    double stiffness = 0;
    double damping = 0;
    double duration = 0;  // seconds
};

// A curve with the platform's control points; the named curves are cubic Béziers too. A Bézier's
// points keep the single precision the platform's timing functions store them in.
QEasingCurve easing(const MotionSpec::Curve& curve);

Animation timing(const MotionSpec::Timing& timing);
// Reduced: the timing's substitute, or none (change without animating).
std::optional<Animation> timing(const MotionSpec::Timing& timing, bool reduced);
Animation spring(const MotionSpec::Spring& spring);
std::optional<Animation> spring(const MotionSpec::Spring& spring, bool reduced);
SpringAnimation springAnimation(const MotionSpec::Spring& spring);

// The presets, made once on first use from the foundation kit's numbers.
const Animation& brief();
const Animation& quick();
const Animation& standard();
const Animation& glide();
const Animation& quickIn();
const Animation& slow();
const Animation& slower();
const Animation& slowest();
const Animation& snappy();
const Animation& gentle();
const Animation& springy();
const Animation& bouncy();
const Animation& soft();

// Never none: the spring, or reduced its substitute, else a 0.15 s ease-in-out.
Animation snappy(bool reduced);
Animation bouncy(bool reduced);
Animation soft(bool reduced);
// None when reduced: the gentle spring has no substitute.
std::optional<Animation> gentle(bool reduced);

}  // namespace kestrin::ui::Motion
