#pragma once
#include <optional>
#include <string>

#include "PorvalisCore/Cards/CardView.h"
#include "PorvalisCore/Catalog/PorvalisCatalog.h"

namespace porvalis {

// The line of text under a card's name and state: the trouble in full when the card warns and
// says what went wrong, else the catalog's description; in primary ink while warning, else
// secondary and at most three lines.
struct TileLine {
    std::string text;
    bool warning = false;
    std::optional<int> maximumLines;  // none: as many as the text needs

    friend bool operator==(const TileLine&, const TileLine&) = default;
};

TileLine tileLine(const CardView& view, const PorvalisCatalog::Row& row);

}  // namespace porvalis
