/*
 * Checks, on plain numbers, the scroll position that brings an item into view: the smallest move
 * that shows it with its margin, then held within the content's range.
 */
#include <gtest/gtest.h>

#include "KestrinUI/Controls/FocusScrollMath.h"

namespace {

using kestrin::ui::FocusScrollMath;

// A view 100 high over content 500 high, standing at 200, with a margin of 10.
TEST(FocusScrollMath, ScrollsTheLeastThatShowsTheItemWithinTheContent) {
    // For example, "below" needs 340 + 10 - 100 = 250 and "above" 150 - 10 = 140. "Near the end"
    // would need 498 + 10 - 100 = 408, but is held at 500 - 100 = 400.
    const struct {
        const char* name;
        double top;
        double bottom;
        double expect;
    } cases[] = {
        {"inside stays", 220, 280, 200},
        {"below comes up to the bottom", 320, 340, 250},
        {"above comes down to the top", 150, 170, 140},
        {"partly below", 280, 310, 220},
        {"taller than the view shows its top", 250, 400, 240},
        {"near the start stops at the start", 5, 20, 0},
        {"near the end stops at the end", 480, 498, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(FocusScrollMath::contentY(c.top, c.bottom, 200, 100, 500, 10), c.expect);
    }
    EXPECT_DOUBLE_EQ(FocusScrollMath::contentY(20, 40, 0, 100, 60, 10), 0) << "content shorter than the view";
}

}  // namespace
