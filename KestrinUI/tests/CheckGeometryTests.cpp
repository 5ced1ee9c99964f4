/*
 * Checks the disc, stroke width and check mark points computed from a view's size.
 */
#include <gtest/gtest.h>

#include "KestrinUI/Animated/CheckGeometry.h"

namespace {

using kestrin::ui::CheckGeometry;

// The line is a tenth of the disc, but at least 1.5: size 40 gives 4, while 12 would give 1.2 and
// is raised.
TEST(CheckGeometry, TheLineScalesWithTheDiscAboveAFloor) {
    const struct {
        const char* name;
        qreal size;
        qreal line;
    } cases[] = {
        {"12-point mark", 12, 1.5},
        {"40-point mark", 40, 4},
        {"tiny mark", 4, 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(CheckGeometry::of({c.size, c.size}).lineWidth, c.line);
    }
}

// The disc's side is the view's shorter side, and the spare length is halved: (100 - 40) / 2 = 30.
TEST(CheckGeometry, AWideViewCentresADiscOfItsHeight) {
    const auto shape = CheckGeometry::of({100, 40});
    EXPECT_EQ(shape.disc, QRectF(30, 0, 40, 40));
    EXPECT_DOUBLE_EQ(shape.lineWidth, 4);
    EXPECT_EQ(CheckGeometry::of({40, 100}).disc, QRectF(0, 30, 40, 40));
}

TEST(CheckGeometry, TheCheckIsFlippedFromTheDesignsYUpPoints) {
    const auto shape = CheckGeometry::of({100, 100});
    EXPECT_NEAR(shape.start.x(), 29, 1e-9);
    EXPECT_NEAR(shape.start.y(), 48, 1e-9);
    EXPECT_NEAR(shape.corner.x(), 44, 1e-9);
    EXPECT_NEAR(shape.corner.y(), 63, 1e-9) << "the corner is the lowest point on screen";
    EXPECT_NEAR(shape.end.x(), 72, 1e-9);
    EXPECT_NEAR(shape.end.y(), 35, 1e-9);
    // The legs span 44 - 29 = 15 and 72 - 44 = 28 points, each equally far in x and y.
    EXPECT_NEAR(shape.length(), std::hypot(15, 15) + std::hypot(28, 28), 1e-9);
}

}  // namespace
