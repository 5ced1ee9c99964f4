/*
 * Checks when a ShimmerTrigger emits its sweep signal as values are set on it: a changed value
 * sweeps, while the first value, a repeated one or one set under reduced motion does not.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>

#include "KestrinUI/Animated/ShimmerTrigger.h"

namespace {

using kestrin::ui::ShimmerTrigger;

TEST(ShimmerTrigger, SweepsOnceForEachNewValueButNotTheFirst) {
    ShimmerTrigger trigger;
    QSignalSpy sweeps(&trigger, &ShimmerTrigger::sweep);
    trigger.setTrigger(1);
    EXPECT_EQ(sweeps.count(), 0) << "first appearance";
    for (int i = 0; i < 5; ++i) trigger.setTrigger(1);
    EXPECT_EQ(sweeps.count(), 0);
    trigger.setTrigger(2);
    trigger.setTrigger(2);
    trigger.setTrigger(QStringLiteral("three"));
    // The two sweeps are 1 to 2 and 2 to "three"; the repeated 2 adds none, and a value of another
    // type counts as a change.
    EXPECT_EQ(sweeps.count(), 2);
}

TEST(ShimmerTrigger, ReducedMotionNeverSweeps) {
    ShimmerTrigger trigger;
    trigger.setReduceMotion(true);
    QSignalSpy sweeps(&trigger, &ShimmerTrigger::sweep);
    trigger.setTrigger(1);
    trigger.setTrigger(2);
    EXPECT_EQ(sweeps.count(), 0);
    trigger.setReduceMotion(false);
    trigger.setTrigger(2);
    EXPECT_EQ(sweeps.count(), 0) << "a value seen while reduced is not new afterwards";
    trigger.setTrigger(3);
    EXPECT_EQ(sweeps.count(), 1);
}

}  // namespace
