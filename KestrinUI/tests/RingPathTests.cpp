/*
 * Checks the path text built for rounded rectangles and bands, including the radius cap and the
 * shapes that give no band.
 */
#include <gtest/gtest.h>

#include "KestrinUI/Tokens/RingPath.h"

namespace {

using kestrin::ui::RingPath;

TEST(RingPath, BandIsTwoRoundedRectanglesInsetByTheLine) {
    const auto band = RingPath::band(100, 40, 14, 1);
    EXPECT_EQ(band.count(QLatin1Char('M')), 2);
    EXPECT_TRUE(band.startsWith(QStringLiteral("M14 0 L86 0 A14 14 0 0 1 100 14")));
    // The inner radius is 14 - 1 = 13, so both corner arcs share the centre (86, 14).
    EXPECT_TRUE(band.contains(QStringLiteral("M14 1 L86 1 A13 13 0 0 1 99 14")));
}

TEST(RingPath, RadiusIsCappedAndTinyShapesHaveNoBand) {
    EXPECT_TRUE(RingPath::roundedRect(0, 0, 40, 20, 99).startsWith(QStringLiteral("M10 0 L30 0 A10 10")));
    // Lines of 1 on both sides use up the width of 2.
    EXPECT_TRUE(RingPath::band(2, 40, 4, 1).isEmpty());
    EXPECT_TRUE(RingPath::band(40, 40, 4, 0).isEmpty());
}

}  // namespace
