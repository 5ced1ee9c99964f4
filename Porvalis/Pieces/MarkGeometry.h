#pragma once
#include <QPointF>
#include <QRectF>
#include <cstdint>
#include <span>
#include <vector>

#include "KestrinKit/Colors/AccentPair.h"

namespace porvalis {

// The lettered tile that stands in for an app's icon, in a square frame of `size` points.
struct PlaceholderGeometry {
    QRectF tile;        // inset by 9% of the size on every side
    double radius = 0;  // 23% of the size
    double letter = 0;  // the letter's pixel size, 46% of the size
};
PlaceholderGeometry placeholderGeometry(double size);

// One tilted tile of the hub's mark.
struct MarkTile {
    int index = 0;
    QPointF center;
    double side = 0;    // 1.7 tenths of the size
    double radius = 0;  // 0.55 tenths
    double angle = 0;   // degrees, clockwise on screen
    std::uint32_t top = 0;
    std::uint32_t bottom = 0;
};
// The mark's tiles in drawing order, one for each of the first ten accents (the dark stops in
// either look).
std::vector<MarkTile> markTiles(double size, std::span<const kestrin::AccentPair> accents);

}  // namespace porvalis
