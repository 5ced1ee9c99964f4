/*
 * Checks where a panel lands beside its anchor, which way it grows and which edge stays put when
 * it is resized, all as pure geometry with no window.
 */
#include <gtest/gtest.h>

#include "KestrinUI/Panels/PanelPlacement.h"

namespace {

using kestrin::ui::PanelPlacement;

// A 1280 × 800 screen with a 25-point bar at the top.
const QRectF screen(0, 0, 1280, 800);
const QRectF available(0, 25, 1280, 775);

TEST(PanelPlacement, HangsUnderTheAnchorInsideTheArea) {
    // The frame starts 6 below the anchor, 2 + 22 + 6 = 30, and is centred on it, 611 - 150 = 461.
    // Then x is kept 8 from the sides: 1180 - 150 = 1030 would run over, so it becomes 1280 - 8 -
    // 300 = 972. If both sides cannot be kept, the right one wins: 1272 - 1270 = 2.
    const struct {
        const char* name;
        QRectF anchor;
        QSizeF size;
        QRectF expect;
    } cases[] = {
        {"centred under the icon", {600, 2, 22, 22}, {300, 200}, {461, 30, 300, 200}},
        {"100 from the right edge, 300 wide: right edge 8 inside",
         {1170, 2, 20, 20},
         {300, 200},
         {972, 28, 300, 200}},
        {"near the left edge: 8 inside", {10, 2, 20, 20}, {300, 200}, {8, 28, 300, 200}},
        {"wider than the area - 16: right edge 8 inside, left off the area",
         {600, 2, 20, 20},
         {1270, 200},
         {2, 28, 1270, 200}},
        {"the pointer as the anchor", {640, 12, 0, 0}, {200, 100}, {540, 18, 200, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto placed = PanelPlacement::place(c.anchor, c.size, available, screen);
        EXPECT_EQ(placed.frame, c.expect);
        EXPECT_FALSE(placed.growsUp);
    }
}

TEST(PanelPlacement, ABottomAnchorOpensUpwards) {
    const auto placed = PanelPlacement::place({600, 776, 22, 22}, {300, 200}, {0, 0, 1280, 770}, screen);
    EXPECT_TRUE(placed.growsUp);
    // The bottom edge is 6 above the anchor: 776 - 6 - 200 = 570.
    EXPECT_EQ(placed.frame, QRectF(461, 570, 300, 200));
}

TEST(PanelPlacement, AResizeKeepsTheFixedEdge) {
    const auto down = PanelPlacement::place({600, 2, 22, 22}, {300, 200}, available, screen);
    // x stays at 461 although the width grew, so the panel is not centred anew.
    EXPECT_EQ(down.resized({320, 260}), QRectF(461, 30, 320, 260));
    const auto up = PanelPlacement::place({600, 776, 22, 22}, {300, 200}, available, screen);
    // The bottom stays at 570 + 200 = 770, so the new top is 770 - 260 = 510.
    EXPECT_EQ(up.resized({300, 260}), QRectF(461, 510, 300, 260));
}

}  // namespace
