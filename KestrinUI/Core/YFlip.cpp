/*
 * Converts Qt rectangles to the foundation kit's own type and back, leaving the arithmetic to that
 * kit.
 */
#include "KestrinUI/Core/YFlip.h"

#include "KestrinKit/Geometry/ScreenArea.h"

namespace kestrin::ui {

QRectF yFlipped(const QRectF& rect, qreal height) {
    const auto flipped = ScreenArea::flipped({rect.x(), rect.y(), rect.width(), rect.height()}, height);
    return {flipped.x, flipped.y, flipped.width, flipped.height};
}

}  // namespace kestrin::ui
