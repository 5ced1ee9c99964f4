/*
 * Puts one schedule through a fixed run of probe requests and checks, after each, both the answer
 * and the stored time of the last probe. The rows build on each other: each starts from what the
 * earlier ones left behind, so adding or moving a row can change what later rows must expect.
 */
#include "PorvalisCore/Updates/ProbeSchedule.h"

#include <gtest/gtest.h>

namespace {

using porvalis::ProbeSchedule;
using std::chrono::seconds;

// A fake clock: points in time counted from an arbitrary start.
ProbeSchedule::Clock::time_point at(long long second) {
    return ProbeSchedule::Clock::time_point{} + seconds(1'700'000'000 + second);
}

TEST(ProbeSchedule, UnforcedChecksWaitForTheInterval) {
    const struct {
        const char* name;
        long long now;
        bool force;
        bool runs;
        long long last;
    } steps[] = {
        {"first call always runs", 0, false, true, 0},
        {"899 seconds later waits", 899, false, false, 0},
        {"exactly the interval runs", 900, false, true, 900},
        {"forced right after runs and restarts the interval", 901, true, true, 901},
        {"unforced then waits from the forced one", 1700, false, false, 901},
        {"clock set back waits", 100, false, false, 901},
        {"forced with the clock back runs", 100, true, true, 100},
        {"interval counted from the new last", 1000, false, true, 1000},
    };
    ProbeSchedule schedule;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(schedule.shouldProbe(at(step.now), ProbeSchedule::activationInterval, step.force),
                  step.runs);
        // A refused probe must leave last alone: at 1700 it is still 901, only 799 seconds back.
        EXPECT_EQ(schedule.last, at(step.last));
    }
}

}  // namespace
