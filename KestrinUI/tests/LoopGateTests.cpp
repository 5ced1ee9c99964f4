#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "KestrinUI/Animated/LoopGate.h"

namespace {

using kestrin::ui::LoopGate;

// A gate on a fake clock: the one-shot deadline fires when the clock passes it.
struct Clock {
    double now = 0;
    std::optional<double> due;
    int starts = 0;
    int stops = 0;
    LoopGate gate{{
        .start = [this] { ++starts; },
        .stop = [this] { ++stops; },
        .armDeadline = [this](double seconds) { due = now + seconds; },
        .cancelDeadline = [this] { due.reset(); },
    }};

    void advance(double seconds) {
        now += seconds;
        if (due && *due <= now) {
            due.reset();
            gate.deadlinePassed();
        }
    }
};

TEST(LoopGate, RunsOnlyWithALoopInAShownWindowWithoutReducedMotion) {
    Clock clock;
    clock.gate.setLoop(true);
    EXPECT_FALSE(clock.gate.isRunning()) << "never started without a window";
    EXPECT_EQ(clock.starts, 0);

    clock.gate.setWindowShown(true);
    EXPECT_TRUE(clock.gate.isRunning());
    clock.gate.setWindowShown(false);  // hidden, minimised or unexposed
    EXPECT_FALSE(clock.gate.isRunning());
    clock.gate.setWindowShown(true);
    EXPECT_TRUE(clock.gate.isRunning());
    EXPECT_EQ(clock.starts, 2);
    EXPECT_EQ(clock.stops, 1);

    clock.gate.setReduceMotion(true);
    EXPECT_FALSE(clock.gate.isRunning());
    clock.gate.setReduceMotion(true);
    EXPECT_EQ(clock.stops, 2) << "the same value changes nothing";
    clock.gate.setReduceMotion(false);
    EXPECT_TRUE(clock.gate.isRunning());

    clock.gate.setLoop(false);
    EXPECT_FALSE(clock.gate.isRunning());
    EXPECT_EQ(clock.starts, 3);
}

TEST(LoopGate, TheTimeLimitRunsOnWhileHidden) {
    Clock clock;
    clock.gate.setStopsAfter(5);
    clock.gate.setLoop(true);
    clock.gate.setWindowShown(true);
    ASSERT_TRUE(clock.due);
    EXPECT_EQ(*clock.due, 5);

    clock.advance(2);
    clock.gate.setWindowShown(false);
    clock.advance(2);
    clock.gate.setWindowShown(true);
    EXPECT_TRUE(clock.gate.isRunning());
    EXPECT_EQ(*clock.due, 5) << "showing the window again does not restart the limit";

    clock.advance(1);
    EXPECT_FALSE(clock.gate.isRunning());
    EXPECT_TRUE(clock.gate.isExpired());
    clock.gate.setWindowShown(false);
    clock.gate.setWindowShown(true);
    EXPECT_FALSE(clock.gate.isRunning()) << "an expired loop stays off";

    clock.gate.setLoop(true);
    EXPECT_TRUE(clock.gate.isRunning());
    EXPECT_FALSE(clock.gate.isExpired());
    EXPECT_EQ(*clock.due, 10) << "a second loop starts with a fresh limit";
}

TEST(LoopGate, ALimitExpiringWhileHiddenKeepsTheLoopOff) {
    Clock clock;
    clock.gate.setStopsAfter(5);
    clock.gate.setLoop(true);
    clock.gate.setWindowShown(true);
    clock.gate.setWindowShown(false);
    clock.advance(6);
    clock.gate.setWindowShown(true);
    EXPECT_FALSE(clock.gate.isRunning());
}

TEST(LoopGate, ALimitSetWhilePendingChangesNothing) {
    Clock clock;
    clock.gate.setStopsAfter(5);
    clock.gate.setLoop(true);
    clock.gate.setWindowShown(true);
    clock.gate.setStopsAfter(1);
    clock.gate.setWindowShown(false);
    clock.gate.setWindowShown(true);
    EXPECT_EQ(*clock.due, 5);
    clock.advance(4);
    EXPECT_TRUE(clock.gate.isRunning());
    clock.advance(1);
    EXPECT_FALSE(clock.gate.isRunning());
}

TEST(LoopGate, ALimitIsArmedOnlyWhenTheLoopIsPutOn) {
    Clock clock;
    clock.gate.setStopsAfter(5);
    clock.gate.setLoop(true);
    EXPECT_FALSE(clock.due) << "no window: nothing started, no limit running";
    clock.advance(10);
    clock.gate.setWindowShown(true);
    EXPECT_TRUE(clock.gate.isRunning());
    EXPECT_EQ(*clock.due, 15);
}

TEST(LoopGate, ReducedMotionPausesNeitherTheLimitNorExpiry) {
    Clock clock;
    clock.gate.setStopsAfter(5);
    clock.gate.setLoop(true);
    clock.gate.setWindowShown(true);
    clock.gate.setReduceMotion(true);
    clock.advance(5);
    clock.gate.setReduceMotion(false);
    EXPECT_FALSE(clock.gate.isRunning());
    EXPECT_TRUE(clock.gate.isExpired());

    clock.gate.setExpired(false);
    clock.gate.refresh(true);
    EXPECT_TRUE(clock.gate.isRunning()) << "an owner may clear expired and restart";
    EXPECT_EQ(*clock.due, 10);
}

}  // namespace
