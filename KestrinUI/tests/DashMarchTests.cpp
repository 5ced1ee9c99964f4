/*
 * Checks the three calculations behind a marching dashed line: whether a speed change restarts the
 * march, where the line lies in a view, and how long its dashes are.
 */
#include <gtest/gtest.h>
#include <optional>

#include "KestrinUI/Animated/DashMarch.h"
#include "KestrinUI/Core/YFlip.h"

namespace {

using kestrin::ui::DashMarch;
using Step = DashMarch::Step;

// The step compares the running speed, empty when nothing marches, with the wanted one. A speed of
// zero or less stops a running march but changes nothing when there is none.
TEST(DashMarch, RestartsOnlyForANewSpeed) {
    const struct {
        const char* name;
        std::optional<double> running;
        double cyclesPerSecond;
        Step expect;
    } cases[] = {
        {"first speed", std::nullopt, 1, Step::restart},
        {"unchanged speed keeps the march", 1, 1, Step::keep},
        {"new speed restarts from phase 0", 1, 2, Step::restart},
        {"zero stops a march", 2, 0, Step::still},
        {"negative stops a march", 2, -1, Step::still},
        {"zero while still stays still", std::nullopt, 0, Step::keep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DashMarch::step(c.running, c.cyclesPerSecond), c.expect);
    }
}

// For the start, 0.2 of height 50 is 40 in y-up points, which flips back to 50 - 40 = 10, giving
// (20, 10). The empty rectangles only carry points through the flip.
TEST(DashMarch, TheLineLandsWhereTheDesignsYUpLayerDrawsIt) {
    const QSizeF size(200, 50);
    const QPointF from(0.1, 0.2);
    const QPointF to(0.9, 0.75);
    const auto line = DashMarch::line(from, to, size);
    // The design gives the layer's path in y-up points.
    const QPointF upFrom(from.x() * size.width(), (1 - from.y()) * size.height());
    const QPointF upTo(to.x() * size.width(), (1 - to.y()) * size.height());
    EXPECT_EQ(line.p1(), kestrin::ui::yFlipped(QRectF(upFrom, QSizeF(0, 0)), size.height()).topLeft());
    EXPECT_EQ(line.p2(), kestrin::ui::yFlipped(QRectF(upTo, QSizeF(0, 0)), size.height()).topLeft());
    EXPECT_EQ(line.p1(), QPointF(20, 10));
}

// Multiplied by the stroke width, both patterns give a dash of 3 and a gap of 11. The period is in
// stroke widths too: 1.5 + 5.5 = 7 at width 2.
TEST(DashMarch, DashesAreCountedInStrokeWidths) {
    EXPECT_EQ(DashMarch::pattern(2), (QList<qreal>{1.5, 5.5}));
    EXPECT_EQ(DashMarch::pattern(1), (QList<qreal>{3, 11}));
    DashMarch march;
    march.setLineWidth(2);
    EXPECT_EQ(march.period(), 7);
}

}  // namespace
