/*
 * Derives a state badge's measures from its size by plain arithmetic.
 */
#include "KestrinUI/Animated/StateSymbolMetrics.h"

#include <algorithm>
#include <numbers>

namespace kestrin::ui {

qreal StateSymbolMetrics::lineWidth(qreal size) {
    return std::max<qreal>(size / 12, 1.5);
}

qreal StateSymbolMetrics::digitSize(int count, qreal size) {
    return (count >= 10 ? 0.4 : 0.5) * size;
}

qreal StateSymbolMetrics::ringDash(qreal size, qreal line) {
    return (size - line) * std::numbers::pi / 20 / std::max<qreal>(line, 1e-6);
}

}  // namespace kestrin::ui
