#include "KestrinUI/Windows/WindowHeight.h"

#include <algorithm>
#include <cmath>

namespace kestrin::ui {

std::optional<QRectF> WindowHeight::follow(const QRectF& frame, double height,
                                           const std::optional<QRectF>& available, bool resizable) {
    if (resizable || !(height > 0)) return std::nullopt;
    const double target = available ? std::min(std::ceil(height), available->height()) : std::ceil(height);
    if (std::abs(frame.height() - target) <= 0.5) return std::nullopt;
    double top = frame.top();
    if (available) {
        // The bottom first, then the top, so that the top wins when both cannot hold.
        top = std::min(top, available->bottom() - target);
        top = std::max(top, available->top());
    }
    return QRectF(frame.left(), top, frame.width(), target);
}

}  // namespace kestrin::ui
