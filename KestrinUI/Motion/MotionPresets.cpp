/*
 * Hands the motion presets to QML as maps of duration and easing. The property getters convert a
 * fixed preset, while timing and spring look a name up in a table and pass the entry's spec to
 * Motion along with the reduced flag. The two toQml overloads do all the conversion, and the one
 * for optionals is where a missing animation becomes null.
 */
#include "KestrinUI/Motion/MotionPresets.h"

#include <QtGlobal>
#include <cmath>
#include <string_view>

#include "KestrinUI/Core/Motion.h"

namespace kestrin::ui {
namespace {

QVariantMap toQml(const Motion::Animation& animation) {
    // Seconds become whole milliseconds, rounded: 0.2506 gives 251, where a bare cast would give
    // 250.
    return {{QStringLiteral("duration"), static_cast<int>(std::lround(animation.duration * 1000))},
            {QStringLiteral("easing"), QVariant::fromValue(animation.easing)}};
}

QVariant toQml(const std::optional<Motion::Animation>& animation) {
    // A QVariant holding nullptr reaches QML as null. An empty QVariant would arrive as undefined
    // and pass a test such as anim !== null.
    return animation ? QVariant(toQml(*animation)) : QVariant::fromValue(nullptr);
}

struct Named {
    std::string_view name;
    MotionSpec::Timing timing;
};
struct NamedSpring {
    std::string_view name;
    MotionSpec::Spring spring;
};

// These strings are what QML passes to timing, matched with case. A new timing preset needs a row
// here as well as its property.
const Named timings[] = {
    {"brief", MotionSpec::brief},   {"quick", MotionSpec::quick},     {"standard", MotionSpec::standard},
    {"glide", MotionSpec::glide},   {"quickIn", MotionSpec::quickIn}, {"slow", MotionSpec::slow},
    {"slower", MotionSpec::slower}, {"slowest", MotionSpec::slowest},
};
const NamedSpring springs[] = {
    {"snappy", MotionSpec::snappy}, {"gentle", MotionSpec::gentle}, {"springy", MotionSpec::springy},
    {"bouncy", MotionSpec::bouncy}, {"soft", MotionSpec::soft},
};

// Taking the array by reference lets the compiler deduce N. The result points into the static
// table, so it stays valid after the call.
template <class Entry, std::size_t N>
const Entry* find(const Entry (&entries)[N], const QString& name) {
    for (const auto& entry : entries) {
        // The size is passed because a string_view does not promise a terminating zero.
        if (QString::fromUtf8(entry.name.data(), static_cast<qsizetype>(entry.name.size())) == name)
            return &entry;
    }
    return nullptr;
}

}  // namespace

QVariantMap MotionPresets::brief() const {
    // The getters behind the properties take no reduced flag, and the properties are constant. A
    // binding that must follow reduced motion calls timing, spring or one of the For methods
    // instead.
    return toQml(Motion::brief());
}
QVariantMap MotionPresets::quick() const {
    return toQml(Motion::quick());
}
QVariantMap MotionPresets::standard() const {
    return toQml(Motion::standard());
}
QVariantMap MotionPresets::glide() const {
    return toQml(Motion::glide());
}
QVariantMap MotionPresets::quickIn() const {
    return toQml(Motion::quickIn());
}
QVariantMap MotionPresets::slow() const {
    return toQml(Motion::slow());
}
QVariantMap MotionPresets::slower() const {
    return toQml(Motion::slower());
}
QVariantMap MotionPresets::slowest() const {
    return toQml(Motion::slowest());
}
QVariantMap MotionPresets::snappy() const {
    return toQml(Motion::snappy());
}
QVariantMap MotionPresets::gentle() const {
    return toQml(Motion::gentle());
}
QVariantMap MotionPresets::springy() const {
    return toQml(Motion::springy());
}
QVariantMap MotionPresets::bouncy() const {
    return toQml(Motion::bouncy());
}
QVariantMap MotionPresets::soft() const {
    return toQml(Motion::soft());
}
QEasingCurve MotionPresets::easeOut() const {
    return Motion::easing(MotionSpec::Curve::easeOut());
}
QEasingCurve MotionPresets::easeInOut() const {
    return Motion::easing(MotionSpec::Curve::easeInOut());
}

QVariant MotionPresets::timing(const QString& preset, bool reduced) const {
    const auto* entry = find(timings, preset);
    // The caller gets the same null as for no animation, so a misspelt name just changes without
    // animating; the warning is the only sign.
    if (!entry) {
        qWarning("Motion.timing: no preset named %s", qPrintable(preset));
        return QVariant::fromValue(nullptr);
    }
    return toQml(Motion::timing(entry->timing, reduced));
}

QVariant MotionPresets::spring(const QString& preset, bool reduced) const {
    // Springs have their own table: "snappy" is found here, but timing("snappy") warns and returns
    // null.
    const auto* entry = find(springs, preset);
    if (!entry) {
        qWarning("Motion.spring: no preset named %s", qPrintable(preset));
        return QVariant::fromValue(nullptr);
    }
    return toQml(Motion::spring(entry->spring, reduced));
}

QVariantMap MotionPresets::snappyFor(bool reduced) const {
    // Returning a map compiles only while Motion gives a plain Animation here, not an optional.
    return toQml(Motion::snappy(reduced));
}
QVariantMap MotionPresets::bouncyFor(bool reduced) const {
    return toQml(Motion::bouncy(reduced));
}
QVariantMap MotionPresets::softFor(bool reduced) const {
    return toQml(Motion::soft(reduced));
}
QVariant MotionPresets::gentleFor(bool reduced) const {
    // QVariant rather than QVariantMap, because a map could only be empty, not null.
    return toQml(Motion::gentle(reduced));
}

}  // namespace kestrin::ui
