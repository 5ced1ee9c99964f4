#pragma once
#include <optional>
#include <span>
#include <string>

#include "KestrinKit/Geometry/Point.h"
#include "KestrinKit/Geometry/Rect.h"

// The geometry behind the screen-area picker: a dragged rectangle, its other vertical orientation,
// its part on the screens, whether it is large enough, and its size badge.
namespace kestrin::ScreenArea {

// The rectangle spanned by two drag points, whichever way the drag went.
Rect rect(Point from, Point to);
// Between bottom-left origins (window and screen frames) and top-left origins (display
// coordinates) in a space of the given height; its own inverse.
Rect flipped(const Rect& rect, double height);
// The smallest rectangle enclosing the rectangle's overlaps with the screens; none when it
// overlaps none of them, or touches them only along an edge.
std::optional<Rect> clip(const Rect& rect, std::span<const Rect> screens);
// At least 4 by 4 points.
bool isUsable(const Rect& rect);
// "120 × 81": width and height rounded half away from zero.
std::string sizeLabel(const Rect& rect);

}  // namespace kestrin::ScreenArea
