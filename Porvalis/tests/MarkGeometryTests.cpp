/*
 * Checks the numbers behind two drawn marks: the placeholder tile with its letter, and the mark
 * made of accent tiles. Sizes go in, and plain geometry and colours come out, so nothing has to be
 * painted.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Porvalis/Pieces/MarkGeometry.h"

namespace porvalis {
namespace {

using kestrin::AccentPair;

TEST(MarkGeometry, PlaceholderAtMenuRowSize) {
    // The expected values are fixed shares of 22: 0.23 for the radius, 0.46 for the letter and
    // 0.09 for the margin, which is taken off on both sides.
    const auto g = placeholderGeometry(22);
    EXPECT_NEAR(g.radius, 5.06, 1e-9);
    EXPECT_NEAR(g.letter, 10.12, 1e-9);
    EXPECT_NEAR(g.tile.x(), 1.98, 1e-9);
    EXPECT_NEAR(g.tile.width(), 22 - 2 * 1.98, 1e-9);
}

TEST(MarkGeometry, TilesForFewerAndMoreThanTenAccents) {
    const auto all = AccentPair::all();
    // With ten accents or fewer, the second case could not show the limit of ten.
    ASSERT_GT(all.size(), 10u);
    const std::vector<AccentPair> three(all.begin(), all.begin() + 3);
    const struct {
        const char* name;
        std::span<const AccentPair> accents;
        std::size_t count;
    } cases[] = {{"three accents", three, 3}, {"the whole table", all, 10}, {"none", {}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tiles = markTiles(100, c.accents);
        // Stops before the loop, which would otherwise index past the accents.
        ASSERT_EQ(tiles.size(), c.count);
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            EXPECT_EQ(tiles[i].index, static_cast<int>(i));
            EXPECT_EQ(tiles[i].top, c.accents[i].dark.top);
            EXPECT_EQ(tiles[i].bottom, c.accents[i].dark.bottom);
        }
    }
}

TEST(MarkGeometry, TilesAtSize100) {
    const auto tiles = markTiles(100, AccentPair::all());
    ASSERT_EQ(tiles.size(), 10u);
    for (const auto& tile : tiles) {
        EXPECT_NEAR(tile.side, 17, 1e-9);
        EXPECT_NEAR(tile.radius, 5.5, 1e-9);
    }
    // Only the first and last tiles are pinned.
    EXPECT_EQ(tiles[0].center, QPointF(30, 26));
    EXPECT_EQ(tiles[0].angle, -8);
    EXPECT_EQ(tiles[9].center, QPointF(69, 71));
    EXPECT_EQ(tiles[9].angle, -9);
}

}  // namespace
}  // namespace porvalis
