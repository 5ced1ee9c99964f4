/*
 * Checks the measures a state symbol is drawn with and the rule that decides when its check mark
 * is drawn in. The measures are plain functions of size. The rule is tried in two forms: a static
 * one that is given the face before, the face now and whether the symbol is off screen, and an
 * object that remembers the face last passed to setFace().
 */
#include <gtest/gtest.h>
#include <optional>

#include "KestrinUI/Animated/DrawDoneRule.h"
#include "KestrinUI/Animated/StateFace.h"
#include "KestrinUI/Animated/StateSymbolMetrics.h"

namespace {

using kestrin::ui::DrawDoneRule;
using kestrin::ui::StateFace;
using kestrin::ui::StateSymbolMetrics;

TEST(StateSymbol, Measures) {
    EXPECT_DOUBLE_EQ(StateSymbolMetrics::lineWidth(12), 1.5);
    EXPECT_DOUBLE_EQ(StateSymbolMetrics::lineWidth(36), 3);
    EXPECT_DOUBLE_EQ(StateSymbolMetrics::digitSize(9, 20), 10);
    // One digit takes half the size and two digits two fifths: 20 gives 10, then 8.
    EXPECT_DOUBLE_EQ(StateSymbolMetrics::digitSize(10, 20), 8);
    EXPECT_DOUBLE_EQ(StateSymbolMetrics::digitSize(-5, 20), 10) << "a minus sign keeps half size";
    // Ten dashes and ten gaps round the ring's middle line.
    const qreal size = 24;
    const qreal line = 2;
    // The dash is measured in line widths, hence the extra factor of line: 22π is about 69.1, and
    // over 20 × 2 that leaves about 1.73.
    EXPECT_NEAR(20 * StateSymbolMetrics::ringDash(size, line) * line, std::numbers::pi * (size - line), 1e-9);
}

TEST(StateSymbol, TheCheckDrawsOnlyAfterAChangeOnScreenToDone) {
    const auto done = StateFace::done();
    const struct {
        const char* name;
        std::optional<StateFace> before;
        StateFace now;
        bool offscreen;
        bool expect;
    } cases[] = {
        {"waiting to done on screen", StateFace::waiting(), done, false, true},
        {"created as done", std::nullopt, done, false, false},
        {"changed to done off screen", StateFace::working(), done, true, false},
        {"done to working", done, StateFace::working(), false, false},
        {"a count to done", StateFace::found(3), done, false, true},
        {"done stays done", done, done, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DrawDoneRule::drawDone(c.before, c.now, c.offscreen), c.expect);
    }
}

TEST(StateSymbol, DoneWorkingDoneDrawsAgain) {
    DrawDoneRule rule;
    // A new rule has no earlier face, so this is the "created as done" case.
    rule.setFace(StateFace::done());
    EXPECT_FALSE(rule.drawDone());
    rule.setFace(StateFace::working());
    EXPECT_FALSE(rule.drawDone());
    rule.setFace(StateFace::done());
    EXPECT_TRUE(rule.drawDone());
    // The static rule answers false for done to done, so setFace() must keep its earlier answer
    // when the face is unchanged.
    rule.setFace(StateFace::done());
    EXPECT_TRUE(rule.drawDone()) << "setting the same face again keeps the check";
}

TEST(StateSymbol, FacesCarryTheirCountAndName) {
    EXPECT_EQ(StateFace::found(7).count(), 7);
    EXPECT_EQ(StateFace::found(7).name(), "found");
    EXPECT_EQ(StateFace::needsAction().name(), "needsAction");
    EXPECT_NE(StateFace::found(7), StateFace::found(8));
}

}  // namespace
