/*
 * Checks the fill width of a track 200 wide and 6 high: 0.4 gives 80, while 0.01 would give 2 and
 * is raised to 6.
 */
#include <gtest/gtest.h>

#include <limits>

#include "KestrinUI/Controls/ProgressMath.h"

namespace {

TEST(ProgressMath, FillIsNeverNarrowerThanTheBarIsHigh) {
    // NaN has its own row because it fails every comparison, so a simple clamp could let it
    // through.
    const struct {
        const char* name;
        double value;
        double expect;
    } cases[] = {
        {"nothing done: a circle", 0, 6},
        {"below zero", -3, 6},
        {"NaN reads as nothing", std::numeric_limits<double>::quiet_NaN(), 6},
        {"a little: still the circle", 0.01, 6},
        {"partway", 0.4, 80},
        {"done", 1, 200},
        {"beyond done: the whole track", 1.5, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(kestrin::ui::ProgressMath::fillWidth(200, c.value, 6), c.expect);
    }
}

}  // namespace
