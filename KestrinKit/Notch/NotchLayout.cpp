/*
 * Derives panel sizes by adding fixed amounts to the notch's size; the bar height alone depends on
 * its content instead.
 */
#include "KestrinKit/Notch/NotchLayout.h"

#include <algorithm>
#include <cmath>

namespace kestrin {

Size NotchLayout::widened(double side) const {
    return {notch.width + 2 * side, notch.height};
}

Size NotchLayout::expanded(bool wide) const {
    return {notch.width + (wide ? 220 : 156), notch.height + 30};
}

Size NotchLayout::listSize(std::int64_t rows) const {
    return {std::max(notch.width + 200, 380.0), notch.height + 24 + 20 * static_cast<double>(rows) + 44};
}

double NotchLayout::barHeight(double content) {
    // Content of 30.2 gives 44.2 and rounds up to 45.
    return std::clamp(std::ceil(content + 14), 40.0, 48.0);
}

}  // namespace kestrin
