/*
 * Turns an arrow key into a signed item step for a layout.
 */
#include "KestrinUI/ListPieces/ListLayout.h"

namespace kestrin::ui {

// In a grid of 4 columns, up gives -4 and left -1. A column answers only up and down, a row only
// left and right.
std::optional<std::int64_t> ListLayout::step(Arrow arrow) const {
    const bool vertical = arrow == Arrow::up || arrow == Arrow::down;
    const std::int64_t sign = arrow == Arrow::up || arrow == Arrow::left ? -1 : 1;
    if (const auto* grid = std::get_if<Grid>(&value))
        return sign * (vertical && grid->columns >= 2 ? grid->columns : 1);
    if (std::holds_alternative<Column>(value) != vertical) return std::nullopt;
    return sign;
}

}  // namespace kestrin::ui
