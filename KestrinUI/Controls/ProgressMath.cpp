/*
 * Turns a progress value into a fill width; a bar 200 wide and 8 high at 0.01 gives 2, raised to
 * 8.
 */
#include "KestrinUI/Controls/ProgressMath.h"

#include <algorithm>
#include <cmath>

namespace kestrin::ui {

double ProgressMath::fraction(double value) {
    // NaN fails every ordered comparison, so std::min would return it unchanged.
    if (std::isnan(value) || value <= 0) return 0;
    return std::min(value, 1.0);
}

double ProgressMath::fillWidth(double width, double value, double height) {
    return std::max(width * fraction(value), height);
}

}  // namespace kestrin::ui
