/*
 * Maps a pointer position to a value and a value back to the knob's offset, both over the knob's
 * travel, the width less one knob. Dragged and stepped values go through `snap`, whose clamp comes
 * last.
 */
#include "KestrinUI/Controls/SliderMath.h"

#include <algorithm>
#include <cmath>

namespace kestrin::ui {
namespace {

// The range's ends in order, or none when an end is not a number.
bool orderedEnds(double& lower, double& upper) {
    if (std::isnan(lower) || std::isnan(upper)) return false;
    if (lower > upper) std::swap(lower, upper);
    return true;
}

double clamp(double value, double lower, double upper) {
    // Comparisons with NaN are false, so `std::clamp` would let it through.
    if (std::isnan(value)) return lower;
    return std::clamp(value, lower, upper);
}

}  // namespace

double SliderMath::snap(double raw, double lower, double upper, double step) {
    if (!orderedEnds(lower, upper)) return 0;
    const bool usableStep = std::isfinite(step) && step > 0;
    // The clamp may leave the grid: in 1...10 with step 4, a raw 1 rounds to 0 and ends at 1.
    const double snapped = usableStep ? step * std::round(raw / step) : raw;
    return clamp(snapped, lower, upper);
}

double SliderMath::valueAt(double x, double width, double value, double lower, double upper, double step) {
    if (!orderedEnds(lower, upper)) return 0;
    if (!(width > knobSize) || !(upper > lower) || std::isnan(x)) return clamp(value, lower, upper);
    // `x` is the knob's centre: at width 116 and range 0...100, x 58 gives 50.
    const double raw = lower + (upper - lower) * (x - knobSize / 2) / (width - knobSize);
    return snap(raw, lower, upper, step);
}

double SliderMath::stepped(double value, int direction, double lower, double upper, double step) {
    if (direction == 0 || !std::isfinite(step) || step <= 0) return snap(value, lower, upper, 0);
    // A value off the grid lands on it: 4.5 up by 2 makes 6.5, then 6.
    return snap(direction > 0 ? value + step : value - step, lower, upper, step);
}

double SliderMath::knobOffset(double value, double width, double lower, double upper) {
    if (!orderedEnds(lower, upper) || !(upper > lower) || !(width > knobSize)) return 0;
    return (width - knobSize) * (clamp(value, lower, upper) - lower) / (upper - lower);
}

}  // namespace kestrin::ui
