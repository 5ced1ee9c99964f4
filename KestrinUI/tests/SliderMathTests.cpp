/*
 * Checks the slider's arithmetic in both directions: from a pointer position or an arrow key to a
 * value, and from a value to the knob's place. Values snap to multiples of the step counted from
 * zero, not from the lower end, and are then brought into the range. Much of the table work is on
 * edges, such as NaN, infinite or zero steps, equal ends and tracks with no room for the knob.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "KestrinUI/Controls/SliderMath.h"

namespace {

using kestrin::ui::SliderMath;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(SliderMath, ArrowsSnapToTheStepFromZeroAndStayInRange) {
    const struct {
        const char* name;
        double value;
        int direction;
        double expect;
    } cases[] = {
        {"right from 0.5", 0.5, 1, 0.75},
        {"right from off the grid rounds the half away from zero", 0.625, 1, 1.0},
        {"left from off the grid", 0.625, -1, 0.5},
        {"right at the top stays", 1.0, 1, 1.0},
        {"left at the bottom stays", 0.0, -1, 0.0},
        {"no direction keeps the value", 0.625, 0, 0.625},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The step is added first and the sum is then snapped: 0.625 + 0.25 = 0.875 is 3.5 steps,
        // which rounds to 4 and gives 1.0. To the left, 0.375 is 1.5 steps, which rounds to 2 and
        // gives 0.5.
        EXPECT_DOUBLE_EQ(SliderMath::stepped(c.value, c.direction, 0, 1, 0.25), c.expect);
    }
}

TEST(SliderMath, DraggingSnapsFromZeroThenRaisesToTheLowerEnd) {
    // Range 5…100, step 10, a track 216 wide: 200 points of travel for 95 of range.
    const double width = 216;
    const double k = SliderMath::knobSize;
    const struct {
        const char* name;
        double x;
        double expect;
    } cases[] = {
        {"at the rail's start", k / 2, 10},
        {"left of the rail", 0, 5},
        {"far left", -50, 5},
        {"at the rail's end", width - k / 2, 100},
        {"past the right end", width + 40, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // At the rail's start the raw value is 5, half a step, which rounds up to 10. At x = 0 it
        // is 5 - 8 / 200 * 95 = 1.2, which snaps to 0 and is raised to 5. The raw value must
        // therefore not be clamped before snapping, or both positions would give 10.
        EXPECT_DOUBLE_EQ(SliderMath::valueAt(c.x, width, 50, 5, 100, 10), c.expect);
    }
}

TEST(SliderMath, DegenerateInputStaysInRangeAndIsNeverNaN) {
    const struct {
        const char* name;
        double x, width, value, lower, upper, step;
        double expect;
    } cases[] = {
        {"equal ends", 40, 200, 9, 3, 3, 1, 3},
        {"zero step clamps only", 108, 216, 0, 0, 1, 0, 0.5},
        {"negative step clamps only", 216, 216, 0, 0, 1, -0.5, 1},
        {"NaN step", 108, 216, 0, 0, 1, nan, 0.5},
        {"track no wider than the knob keeps the value", 10, 16, 0.3, 0, 1, 0.1, 0.3},
        {"track narrower than the knob", 10, 4, 0.3, 0, 1, 0.1, 0.3},
        {"NaN pointer keeps the value", nan, 200, 0.3, 0, 1, 0.1, 0.3},
        {"NaN value on a narrow track", 10, 4, nan, 0, 1, 0.1, 0},
        {"reversed ends", 8, 216, 0, 1, 0, 0.25, 0},
        {"infinite step", 108, 216, 0, 0, 1, inf, 0.5},
    };
    // A step that is zero, negative or not finite switches snapping off but not clamping: x = 108
    // lies (108 - 8) / 200 = 0.5 along the track, and x = 216 gives 1.04, which is held at 1.
    // Where the position cannot be used, the old value is kept, or the lower end if that value is
    // NaN.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double got = SliderMath::valueAt(c.x, c.width, c.value, c.lower, c.upper, c.step);
        EXPECT_FALSE(std::isnan(got));
        EXPECT_DOUBLE_EQ(got, c.expect);
    }
    EXPECT_DOUBLE_EQ(SliderMath::stepped(nan, 1, 0, 1, 0.25), 0);
    EXPECT_DOUBLE_EQ(SliderMath::stepped(0.5, 1, 0, 1, 0), 0.5);
    EXPECT_DOUBLE_EQ(SliderMath::snap(2, nan, 1, 0.1), 0);
}

// The offset is measured over the track less the knob's width, so 0.5 on 216 gives 0.5 * 200 =
// 100. Values outside the range stop at 0 or 200. A track narrower than the knob leaves no travel,
// and equal ends leave no range to divide by, so both give 0.
TEST(SliderMath, KnobOffsetFollowsTheValueAndStaysOnTheTrack) {
    EXPECT_DOUBLE_EQ(SliderMath::knobOffset(0.5, 216, 0, 1), 100);
    EXPECT_DOUBLE_EQ(SliderMath::knobOffset(2, 216, 0, 1), 200);
    EXPECT_DOUBLE_EQ(SliderMath::knobOffset(-1, 216, 0, 1), 0);
    EXPECT_DOUBLE_EQ(SliderMath::knobOffset(0.5, 10, 0, 1), 0);
    EXPECT_DOUBLE_EQ(SliderMath::knobOffset(0.5, 216, 1, 1), 0);
}

}  // namespace
