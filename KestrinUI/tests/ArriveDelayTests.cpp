/*
 * Checks the delay before an item arrives: 0.03 for each index, held at 0.18 from index 6 on, and
 * zero for a negative index or when reduced is set.
 */
#include <gtest/gtest.h>

#include "KestrinUI/Animated/ArriveDelay.h"

namespace {

TEST(ArriveDelay, LaterItemsWaitALittleLongerUpToTheSeventh) {
    const struct {
        int index;
        bool reduced;
        double expect;
    } cases[] = {
        {-1, false, 0},   {0, false, 0},    {1, false, 0.03},  {3, false, 0.09},
        {6, false, 0.18}, {7, false, 0.18}, {40, false, 0.18}, {5, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << (c.reduced ? " reduced" : ""));
        EXPECT_NEAR(kestrin::ui::ArriveDelay::of(c.index, c.reduced), c.expect, 1e-12);
    }
}

}  // namespace
