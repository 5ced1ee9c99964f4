/*
 * Checks the rectangle arithmetic for choosing an area of the screen: building it from a drag,
 * flipping its vertical origin, clipping it to the screens and labelling its size.
 */
#include "KestrinKit/Geometry/ScreenArea.h"

#include <gtest/gtest.h>

#include <vector>

namespace Area = kestrin::ScreenArea;
using kestrin::Rect;

TEST(ScreenArea, DragInAnyDirection) {
    EXPECT_EQ(Area::rect({10, 50}, {4, 20}), (Rect{4, 20, 6, 30}));
    EXPECT_EQ(Area::rect({4, 20}, {10, 50}), (Rect{4, 20, 6, 30}));
}

TEST(ScreenArea, FlipsBetweenOrigins) {
    const Rect rect{10, 20, 30, 40};
    // The new y is 100 - 20 - 40 = 40: the height counts too, as the origin moves to the opposite
    // edge.
    EXPECT_EQ(Area::flipped(rect, 100), (Rect{10, 40, 30, 40}));
    EXPECT_EQ(Area::flipped(Area::flipped(rect, 100), 100), rect);
}

TEST(ScreenArea, Usable) {
    EXPECT_FALSE(Area::isUsable({0, 0, 3.9, 10}));
    EXPECT_FALSE(Area::isUsable({0, 0, 10, 3.9}));
    EXPECT_TRUE(Area::isUsable({0, 0, 4, 4}));
}

TEST(ScreenArea, ClipsToTheScreens) {
    // The first case leaves {50, 10, 50, 80} on one screen and {100, 10, 50, 40} on the other. The
    // result is the box around both, so it may include a corner that is on neither. Touching an
    // edge leaves no area and gives nothing.
    const std::vector<Rect> sideBySide{{0, 0, 100, 100}, {100, 0, 100, 50}};
    const struct {
        const char* name;
        Rect rect;
        std::optional<Rect> expect;
    } cases[] = {
        {"across two screens", {50, 10, 100, 80}, Rect{50, 10, 100, 80}},
        {"inside one screen", {10, 10, 20, 20}, Rect{10, 10, 20, 20}},
        {"partly off the screens", {-20, 90, 40, 40}, Rect{0, 90, 20, 10}},
        {"off every screen", {300, 300, 10, 10}, std::nullopt},
        {"touching along an edge", {200, 0, 10, 10}, std::nullopt},
        {"touching at the top edge", {150, 50, 10, 10}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Area::clip(c.rect, sideBySide), c.expect);
    }
    EXPECT_EQ(Area::clip({0, 0, 10, 10}, {}), std::nullopt);
}

TEST(ScreenArea, SizeLabelRoundsHalvesAway) {
    // Halves round away from zero: 80.5 gives 81 and 2.5 gives 3, where rounding to even would
    // give 80 and 2.
    EXPECT_EQ(Area::sizeLabel({0, 0, 120.4, 80.5}), "120 × 81");
    EXPECT_EQ(Area::sizeLabel({0, 0, 0.4, 2.5}), "0 × 3");
}
