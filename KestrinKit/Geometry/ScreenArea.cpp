/*
 * Makes rectangles from two corners, mirrors them vertically, cuts them to a set of screens and
 * labels their size. clip is built on intersection and unionOf; the other functions stand alone.
 */
#include "KestrinKit/Geometry/ScreenArea.h"

#include <algorithm>
#include <cmath>

namespace kestrin::ScreenArea {

namespace {

// Null (apart) and empty (sharing only an edge) overlaps both come out as none.
std::optional<Rect> intersection(const Rect& a, const Rect& b) {
    const double left = std::max(a.x, b.x);
    const double right = std::min(a.x + a.width, b.x + b.width);
    const double bottom = std::max(a.y, b.y);
    const double top = std::min(a.y + a.height, b.y + b.height);
    if (right <= left || top <= bottom) return std::nullopt;
    return Rect{left, bottom, right - left, top - bottom};
}

Rect unionOf(const Rect& a, const Rect& b) {
    const double left = std::min(a.x, b.x);
    const double right = std::max(a.x + a.width, b.x + b.width);
    const double bottom = std::min(a.y, b.y);
    const double top = std::max(a.y + a.height, b.y + b.height);
    return Rect{left, bottom, right - left, top - bottom};
}

}  // namespace

Rect rect(Point from, Point to) {
    // The corners may come in either order: (10, 5) to (4, 9) gives x 4, y 5, width 6, height 4.
    return Rect{std::min(from.x, to.x), std::min(from.y, to.y), std::abs(from.x - to.x),
                std::abs(from.y - to.y)};
}

Rect flipped(const Rect& rect, double height) {
    // At height 100, a rectangle with y 10 and height 20 gets y 70; flipping again restores 10.
    return Rect{rect.x, height - (rect.y + rect.height), rect.width, rect.height};
}

std::optional<Rect> clip(const Rect& rect, std::span<const Rect> screens) {
    std::optional<Rect> clipped;
    for (const Rect& screen : screens) {
        const auto piece = intersection(rect, screen);
        if (!piece) continue;
        // The result is the box around the pieces, so it can cover gaps that lie on no screen.
        clipped = clipped ? unionOf(*clipped, *piece) : *piece;
    }
    return clipped;
}

bool isUsable(const Rect& rect) {
    // Both sides must reach 4, so a 200 by 3 strip fails.
    return rect.width >= 4 && rect.height >= 4;
}

std::string sizeLabel(const Rect& rect) {
    return std::to_string(std::llround(rect.width)) + " × " + std::to_string(std::llround(rect.height));
}

}  // namespace kestrin::ScreenArea
