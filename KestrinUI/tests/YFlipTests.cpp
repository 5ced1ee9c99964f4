/*
 * Pins the flipped y, 100 - 20 - 40 = 40, and that flipping twice restores the rectangle.
 */
#include <gtest/gtest.h>

#include "KestrinUI/Core/YFlip.h"

TEST(YFlip, ConvertsBetweenBottomAndTopOriginsBothWays) {
    const QRectF appKit(10, 20, 30, 40);
    const auto qt = kestrin::ui::yFlipped(appKit, 100);
    EXPECT_EQ(qt, QRectF(10, 40, 30, 40));
    EXPECT_EQ(kestrin::ui::yFlipped(qt, 100), appKit);
}
