/*
 * Computes the mark's tiles and its placeholder as fixed proportions of one size, so both scale
 * linearly with it. Each accent takes the layout place with the same index, so the order of the
 * accents decides where their colours appear.
 */
#include "Porvalis/Pieces/MarkGeometry.h"

#include <algorithm>
#include <array>

namespace porvalis {
namespace {

struct Place {
    double x, y, angle;
};
// Tenths of the mark's size from its top-left corner to each tile's centre.
constexpr std::array<Place, 10> layout{{{3.0, 2.6, -8},
                                        {5.0, 2.2, 4},
                                        {7.0, 2.8, 10},
                                        {2.2, 4.8, -4},
                                        {4.1, 4.5, 6},
                                        {6.0, 4.6, -6},
                                        {7.9, 5.0, 8},
                                        {3.1, 6.9, 5},
                                        {5.0, 7.0, -3},
                                        {6.9, 7.1, -9}}};

}  // namespace

PlaceholderGeometry placeholderGeometry(double size) {
    // The same inset on both sides keeps the square centred: size 100 gives an inset of 9 and a
    // side of 82.
    const double inset = size * 0.09;
    return {QRectF(inset, inset, size - 2 * inset, size - 2 * inset), size * 0.23, size * 0.46};
}

std::vector<MarkTile> markTiles(double size, std::span<const kestrin::AccentPair> accents) {
    // At size 200 the unit is 20, so the first tile's centre is (60, 52) and its two lengths are
    // 34 and 11.
    const double u = size / 10;
    // Bounds both index reads below: 12 accents give 10 tiles, 3 give 3, and none gives an empty
    // list.
    const auto n = std::min(accents.size(), layout.size());
    std::vector<MarkTile> tiles;
    tiles.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        tiles.push_back({static_cast<int>(i), QPointF(layout[i].x * u, layout[i].y * u), 1.7 * u, 0.55 * u,
                         layout[i].angle, accents[i].dark.top, accents[i].dark.bottom});
    }
    return tiles;
}

}  // namespace porvalis
