/*
 * Checks a looping animation that advances in steps of a thirtieth of a second. The static
 * progressAt() turns elapsed milliseconds into progress without a clock, so most cases are exact
 * sums. The last test runs a real loop and needs the event loop to move it.
 */
#include "KestrinUI/Animated/SteppedLoop.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <set>

namespace {

using kestrin::ui::SteppedLoop;

const QEasingCurve linear(QEasingCurve::Linear);

TEST(SteppedLoop, MovesThirtyTimesASecondWhateverTheDisplaysRate) {
    // A display of 60, 75 or 144 frames a second asks at every one of its frames.
    for (const int displayRate : {60, 75, 144}) {
        SCOPED_TRACE(displayRate);
        // The times stay below 1000 ms, inside the first 1200 ms period, so no value comes round
        // again and the set's size is the number of steps.
        std::set<qreal> seen;
        for (int frame = 0; frame < displayRate; ++frame)
            seen.insert(SteppedLoop::progressAt(frame * 1000 / displayRate, 1200, false, linear));
        EXPECT_EQ(seen.size(), 30u);
    }
}

TEST(SteppedLoop, ProgressAtTheLastWholeFrame) {
    const QEasingCurve easeInOut(QEasingCurve::InOutQuad);
    // Elapsed time is cut to whole frames first: 33 ms is 0.99 of a frame and gives 0, 34 ms is
    // 1.02 and gives frame 1 of the 36 in 1200 ms. With autoreverse a full cycle lasts twice the
    // duration.
    const struct {
        const char* name;
        qint64 elapsed;
        int duration;
        bool autoreverses;
        const QEasingCurve& easing;
        qreal expect;
    } cases[] = {
        {"the start", 0, 1200, false, linear, 0},
        {"within the first frame", 33, 1200, false, linear, 0},
        {"the second frame", 34, 1200, false, linear, 1.0 / 36},
        {"still the second frame", 66, 1200, false, linear, 1.0 / 36},
        {"a period on, again from 0", 1200, 1200, false, linear, 0},
        {"half a period", 600, 1200, false, linear, 0.5},
        {"on the way back", 4000, 3000, true, linear, 2 - 4000.0 / 3000},
        {"back at rest", 6000, 3000, true, linear, 0},
        {"shaped by its curve", 600, 3000, false, easeInOut, easeInOut.valueForProgress(0.2)},
        {"no duration", 500, 0, false, linear, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(SteppedLoop::progressAt(c.elapsed, c.duration, c.autoreverses, c.easing), c.expect, 1e-9);
    }
}

TEST(SteppedLoop, StoppedItRestsAtZero) {
    SteppedLoop loop;
    loop.setDuration(100);
    QSignalSpy running(&loop, &SteppedLoop::runningChanged);
    loop.start();
    EXPECT_TRUE(loop.running());
    // Stopping must be seen to reset a progress that has really left zero, so the test goes no
    // further without it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loop.progress() > 0; }, 5000));
    loop.stop();
    EXPECT_FALSE(loop.running());
    EXPECT_EQ(loop.progress(), 0);
    // One change for the start and one for the stop.
    EXPECT_EQ(running.count(), 2);
}

}  // namespace
