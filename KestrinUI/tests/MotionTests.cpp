/*
 * Checks how motion specs become animations: timed curves, springs and what replaces both under
 * reduced motion. The Motion functions take a reduce flag, and an empty optional from them means
 * no animation. SpringCurve gives the springs their settling time and an easing curve, which is
 * sampled here from start to end.
 */
#include <gtest/gtest.h>
#include <QPointF>
#include <cmath>
#include <stdexcept>

#include "KestrinUI/Core/Motion.h"
#include "KestrinUI/Core/SpringCurve.h"

namespace {

namespace Motion = kestrin::ui::Motion;
namespace MotionSpec = kestrin::MotionSpec;
using MotionSpec::Curve;

// The substitute that the reduced cases below share: 0.15 s, eased in and out.
const Motion::Animation easeInOut015 = Motion::timing({0.15, Curve::easeInOut()});

TEST(Motion, ReducedTimingsTakeTheirSubstitute) {
    const struct {
        const char* name;
        MotionSpec::Timing timing;
        std::optional<Motion::Animation> expect;
    } cases[] = {
        {"slow loses its animation", MotionSpec::slow, std::nullopt},
        {"glide", MotionSpec::glide, easeInOut015},
        {"slowest", MotionSpec::slowest, easeInOut015},
        {"a caller's 0.6 s ease-in-out", {0.6, Curve::easeInOut()}, easeInOut015},
        {"a caller's 0.6 s bezier", {0.6, Curve::bezier(0.2, 0, 0.2, 1)}, easeInOut015},
        {"brief keeps its length, eased in and out", MotionSpec::brief,
         Motion::timing({0.12, Curve::easeInOut()})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Motion::timing(c.timing, true), c.expect);
        EXPECT_EQ(Motion::timing(c.timing, false), Motion::timing(c.timing));
    }
}

TEST(Motion, ReducedSprings) {
    // gentle loses its animation when reduced, by name or through spring, while the other springs
    // here turn into the 0.15 s ease.
    EXPECT_EQ(Motion::gentle(true), std::nullopt);
    EXPECT_EQ(Motion::spring(MotionSpec::gentle, true), std::nullopt);
    EXPECT_EQ(Motion::gentle(false), Motion::gentle());
    EXPECT_EQ(Motion::snappy(true), easeInOut015);
    EXPECT_EQ(Motion::bouncy(true), easeInOut015);
    EXPECT_EQ(Motion::soft(true), easeInOut015);
    EXPECT_EQ(Motion::snappy(false), Motion::snappy());
    EXPECT_EQ(Motion::spring(MotionSpec::springy, true), easeInOut015);
}

// The f suffixes matter: 0.42f widened to double is about 0.00000001 below 0.42, enough for the
// points to compare unequal.
TEST(Motion, CurvesCarryThePlatformControlPointsInSinglePrecision) {
    const struct {
        const char* name;
        Curve curve;
        QPointF first;
        QPointF second;
    } cases[] = {
        {"ease-in", Curve::easeIn(), {0.42f, 0}, {1, 1}},
        {"ease-out", Curve::easeOut(), {0, 0}, {0.58f, 1}},
        {"ease-in-out", Curve::easeInOut(), {0.42f, 0}, {0.58f, 1}},
        {"glide", MotionSpec::glide.curve, {0.16f, 1}, {0.3f, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto points = Motion::easing(c.curve).toCubicSpline();
        // The spline holds the two control points and the end point; its start at (0, 0) is
        // implied.
        ASSERT_EQ(points.size(), 3);
        EXPECT_EQ(points[0], c.first);
        EXPECT_EQ(points[1], c.second);
        EXPECT_EQ(points[2], QPointF(1, 1));
    }
}

TEST(Motion, SpringAnimationsLastTheirSettlingDuration) {
    const auto springy = Motion::springAnimation(MotionSpec::springy);
    EXPECT_EQ(springy.mass, 1);
    // With mass 1, stiffness 438.6 is an angular frequency of about 20.94, a period of 0.3 s.
    // Critical damping would be 2 × 20.94, about 41.9, so 30.2 is about 0.72 of it.
    EXPECT_NEAR(springy.stiffness, 438.6, 0.05);
    EXPECT_NEAR(springy.damping, 30.2, 0.05);
    EXPECT_EQ(springy.duration, kestrin::ui::SpringCurve::settlingDuration(MotionSpec::springy));
    EXPECT_GT(springy.duration, MotionSpec::springy.response);
    EXPECT_EQ(Motion::springy().duration, springy.duration);
}

TEST(Motion, EverySpringCurveRunsFromZeroToOneAndSettles) {
    const MotionSpec::Spring springs[] = {MotionSpec::snappy, MotionSpec::gentle, MotionSpec::springy,
                                          MotionSpec::bouncy, MotionSpec::soft,   {0.4, 0.8}};
    for (const auto& spring : springs) {
        SCOPED_TRACE(MotionSpec::to_string(spring));
        const auto curve = kestrin::ui::SpringCurve::easing(spring);
        EXPECT_EQ(curve.valueForProgress(0), 0);
        // A damped spring nears its target without coming to a full stop there, so the curve has
        // to land on exactly 1 at the end.
        EXPECT_EQ(curve.valueForProgress(1), 1);
        double highest = 0;
        for (int step = 1; step < 100; ++step) {
            const double value = curve.valueForProgress(step / 100.0);
            ASSERT_TRUE(std::isfinite(value));
            highest = std::max(highest, value);
        }
        // Every family spring is underdamped: it overshoots a little and comes back.
        EXPECT_GT(highest, 1);
        EXPECT_LT(highest, 1.1);
        // Just before the end the curve is already within twice settledWithin of 1, so the landing
        // on 1 is no more than a tiny step.
        EXPECT_NEAR(curve.valueForProgress(0.999), 1, 2 * kestrin::ui::SpringCurve::settledWithin);
    }
    // An unsuitable spring is refused with an exception: {0.4, 0.8} above gives a curve, {0.5,
    // 0.5} throws.
    EXPECT_THROW(kestrin::ui::SpringCurve::easing({0.5, 0.5}), std::invalid_argument);
}

}  // namespace
