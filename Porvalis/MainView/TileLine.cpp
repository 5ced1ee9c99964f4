/*
 * Picks a tile's text, falling back to the catalog's line when a warning has no detail.
 */
#include "Porvalis/MainView/TileLine.h"

namespace porvalis {

TileLine tileLine(const CardView& view, const PorvalisCatalog::Row& row) {
    if (view.warning) return {view.detailLine.value_or(row.line), true, std::nullopt};
    return {row.line, false, 3};
}

}  // namespace porvalis
