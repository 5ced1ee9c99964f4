/*
 * Checks the arithmetic of FlowRule's moving dashes as static functions of plain values, then the
 * decision in BreathRule of when a breath starts. The flow tests need no window or animation. The
 * breath test first asks the static rule, then wires a real rule to a view and an animation and
 * counts its started signal, where componentComplete() has to follow the setters.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QVariantAnimation>

#include "KestrinUI/Animated/BreathRule.h"
#include "KestrinUI/Animated/FlowRule.h"
#include "KestrinUI/Core/YFlip.h"

namespace {

using kestrin::ui::BreathRule;
using kestrin::ui::FlowRule;

TEST(FlowRule, DashesTravelTwentyPointsASecond) {
    // The period is one dash and one gap, after which the pattern repeats: 6 + 18 = 24 points,
    // which at 20 points a second take 1200 ms.
    const struct {
        qreal size;
        qreal gap;
        qreal period;
        int periodMs;
    } cases[] = {{6, 18, 24, 1200}, {2, 8, 10, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(FlowRule::period(c.size, c.gap), c.period);
        EXPECT_EQ(FlowRule::periodMs(c.size, c.gap), c.periodMs);
    }
}

TEST(FlowRule, TheLineIsAsWideAsADashUnlessGivenAndDashesCountInLineWidths) {
    EXPECT_EQ(FlowRule::lineWidth(QVariant(), 6), 6);
    // A null value counts as not given, just like an invalid QVariant, so both fall back to the
    // dash size.
    EXPECT_EQ(FlowRule::lineWidth(QVariant::fromValue(nullptr), 6), 6);
    EXPECT_EQ(FlowRule::lineWidth(1.0, 6), 1);
    EXPECT_EQ(FlowRule::pattern(6, 18, 6), (QList<qreal>{1, 3})) << "square dashes";
    EXPECT_EQ(FlowRule::pattern(6, 18, 1), (QList<qreal>{6, 18}));
}

TEST(FlowRule, RunningStartsAndStopsTheFlowOnlyOnAChange) {
    EXPECT_EQ(FlowRule::step(false, true), FlowRule::Step::start);
    EXPECT_EQ(FlowRule::step(true, false), FlowRule::Step::stop);
    EXPECT_EQ(FlowRule::step(true, true), FlowRule::Step::keep);
    EXPECT_EQ(FlowRule::step(false, false), FlowRule::Step::keep);
}

TEST(FlowRule, TheRouteNeedsNoFlipInQtsYDownSpace) {
    // The design maps its route into a y-up layer by (x, h - y); shown in a y-down window that is
    // the kit's one flip, so the route drawn as given lands in the same place.
    const qreal height = 80;
    const QPointF point(30, 12);
    // With a height of 80 the point (30, 12) becomes (30, 68) in the layer, and the flip returns
    // it to 80 - 68 = 12. The rectangle has no height, so the flip moves the bare point.
    const auto layer = FlowRule::layerPoint(point, height);
    EXPECT_EQ(kestrin::ui::yFlipped(QRectF(layer, QSizeF(0, 0)), height).topLeft(), point);
}

TEST(BreathRule, OnlyANewPlayValueStartsABreath) {
    // An empty previous value means no play value was seen yet, so even 0 starts a breath.
    EXPECT_TRUE(BreathRule::starts(std::nullopt, 0));
    EXPECT_FALSE(BreathRule::starts(3, 3));
    EXPECT_TRUE(BreathRule::starts(3, 4));

    // The view and the animation are declared before the rule, which is given their addresses, so
    // they outlive it.
    kestrin::ui::LoopLayerView view;
    QVariantAnimation breath;
    BreathRule rule;
    QSignalSpy started(&rule, &BreathRule::started);
    rule.setStopsAfter(4.0);
    rule.setView(&view);
    rule.setAnimation(&breath);
    rule.componentComplete();
    EXPECT_EQ(started.count(), 1) << "the first update breathes";
    EXPECT_EQ(view.loop(), &breath);
    EXPECT_EQ(view.stopsAfter().toDouble(), 4.0);
    // 0 is the value the first breath already ran for, so setting it again starts nothing.
    rule.setPlay(0);
    EXPECT_EQ(started.count(), 1);
    rule.setPlay(1);
    rule.setPlay(1);
    EXPECT_EQ(started.count(), 2);
}

}  // namespace
