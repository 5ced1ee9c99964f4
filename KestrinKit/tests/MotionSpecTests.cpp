/*
 * Pins the numbers of the motion presets: what a timing or spring becomes when motion is reduced,
 * how a stagger delay grows, and the physics and text of a spring. A reduced animation comes back
 * as an optional, where nullopt means that it is dropped.
 */
#include "KestrinKit/Motion/MotionSpec.h"

#include <gtest/gtest.h>

namespace Motion = kestrin::MotionSpec;
using Motion::Curve;
using Motion::Spring;
using Motion::Timing;

TEST(MotionSpec, ReducedTimings) {
    const Timing short15{0.15, Curve::easeInOut()};
    const struct {
        const char* name;
        Timing timing;
        std::optional<Timing> expect;
    } cases[] = {
        {"brief keeps its length", Motion::brief, Timing{0.12, Curve::easeInOut()}},
        {"standard is shortened", Motion::standard, short15},
        {"glide loses its curve", Motion::glide, short15},
        {"slow is dropped", Motion::slow, std::nullopt},
        {"only the exact slow is dropped", Timing{0.6, Curve::easeIn()}, short15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.timing.reduced(), c.expect);
    }
}

TEST(MotionSpec, ReducedSprings) {
    const Timing short15{0.15, Curve::easeInOut()};
    EXPECT_EQ(Motion::snappy.reduced(), short15);
    EXPECT_EQ(Motion::gentle.reduced(), std::nullopt);
    EXPECT_EQ((Spring{0.7, 0.9}.reduced()), short15);
}

TEST(MotionSpec, Stagger) {
    // The delay is 0.03 per step and stops growing at 0.18, so 100 gives the same as 6; a negative
    // index counts as 0.
    EXPECT_DOUBLE_EQ(Motion::stagger(-3), 0);
    EXPECT_DOUBLE_EQ(Motion::stagger(2), 0.06);
    EXPECT_DOUBLE_EQ(Motion::stagger(6), 0.18);
    EXPECT_DOUBLE_EQ(Motion::stagger(100), 0.18);
}

TEST(MotionSpec, SpringPhysicsAndText) {
    // Stiffness is (2 pi / response) squared: 6.2832 / 0.35 = 17.95, squared 322.27. Damping is 4
    // pi x 0.8 / 0.35 = 28.72.
    EXPECT_NEAR((Spring{0.35, 0.5}.stiffness()), 322.27, 0.01);
    EXPECT_NEAR(Motion::snappy.dampingCoefficient(), 28.72, 0.01);
    EXPECT_EQ(to_string(Motion::snappy), "spring(0.35, 0.8)");
    EXPECT_EQ(to_string(Spring{1, 0.72}), "spring(1, 0.72)");
}
