/*
 * Computes values for QML: a spring as a plain map of duration and easing, and a padding with a
 * floor.
 */
#include "KestrinUI/Windows/WindowRules.h"

#include <algorithm>
#include <cmath>

#include "KestrinUI/Core/Motion.h"

namespace kestrin::ui {

QVariant WindowRules::stepDotsSpring(bool reduced) const {
    // A wrapped nullptr reaches QML as null; an empty QVariant would be undefined there.
    if (reduced) return QVariant::fromValue(nullptr);
    const auto animation = Motion::spring(MotionSpec::Spring{0.4, 0.8});
    return QVariantMap{{QStringLiteral("duration"), static_cast<int>(std::lround(animation.duration * 1000))},
                       {QStringLiteral("easing"), QVariant::fromValue(animation.easing)}};
}

double WindowRules::footerPadding(double padding) {
    return std::max(padding, 18.0);
}

}  // namespace kestrin::ui
