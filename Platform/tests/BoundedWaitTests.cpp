#include "Platform/Executors/BoundedWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Platform/tests/RefusedThreads.h"
#include "tests/support/Eventually.h"
#include "tests/support/HangingWork.h"

namespace {

using namespace std::chrono_literals;
using platform::BoundedWait;

// The bounds the place layer reads with: 8 threads a folder, 64 in all.
TEST(BoundedWait, HoldsEightThreadsAFolderAndSixtyFourInAllUnlessTold) {
    const BoundedWait<int>::Limits limits;
    EXPECT_EQ(std::pair(limits.perGroup, limits.inAll), (std::pair<std::size_t, std::size_t>(8, 64)));
}

TEST(BoundedWait, GivesTheResultOfWorkThatEndsInTime) {
    BoundedWait<int> wait(20s);
    EXPECT_EQ(wait.run("a", "folder", [] { return 7; }), 7);
    EXPECT_THROW(wait.run("a", "folder", []() -> int { throw std::runtime_error("failed"); }),
                 std::runtime_error);
    EXPECT_EQ(wait.run("a", "folder", [] { return 8; }), 8);
}

// A folder on a mount that hangs: the first caller waits once, later callers join the run that
// still hangs and wait no longer than it, and no second thread is started for it. Once it ends,
// the key runs afresh. Work that answers is given seconds, which it never needs: the work that hangs
// alone waits for its bound.
TEST(BoundedWait, WorkThatHangsHoldsOneThreadAndOneWait) {
    BoundedWait<int> wait(20s);
    support::HangingWork hanging;
    const auto hangs = hanging.work();

    EXPECT_EQ(wait.run("folder", "mount", hangs, 50ms), std::nullopt);
    EXPECT_EQ(wait.run("folder", "mount", hangs, 50ms), std::nullopt);
    // Its thread may count its start a while after the run began.
    ASSERT_TRUE(support::eventually([&] { return hanging.started() > 0; }));
    EXPECT_EQ(hanging.started(), 1) << "the second call joined the first run";
    EXPECT_EQ(wait.run("other", "mount", [] { return 2; }), 2) << "other keys do not wait for it";

    hanging.release();
    // The run that ended late leaves (a call that finds it first still joins it): a later call
    // runs the work again.
    EXPECT_TRUE(support::eventually(
        [&] { return wait.run("folder", "mount", hangs) == 1 && hanging.started() == 2; }));
}

// The object may go while a run it started still hangs; the run ends later on its own.
TEST(BoundedWait, ARunOutlivesItsObject) {
    auto release = std::make_shared<std::promise<void>>();
    const auto released = release->get_future().share();
    const auto ended = std::make_shared<std::promise<void>>();
    const auto finished = ended->get_future();
    {
        BoundedWait<int> wait(1ms);
        EXPECT_EQ(wait.run("folder", "mount",
                           [released, ended] {
                               released.wait();
                               ended->set_value();
                               return 1;
                           }),
                  std::nullopt);
    }
    release->set_value();
    EXPECT_EQ(finished.wait_for(20s), std::future_status::ready);
}

// A folder of thousands of items, each read in turn: its runs hold no more threads at once than a
// group may, and two such folders no more than all may; every run answers.
TEST(BoundedWait, ThousandsOfRunsHoldABoundedNumberOfThreads) {
    const BoundedWait<int> wait(20s, {.perGroup = 3, .inAll = 4});
    struct Count {
        std::mutex mutex;
        std::map<std::string, int> now, most;
        int all = 0, mostInAll = 0;
    };
    const auto count = std::make_shared<Count>();
    std::vector<BoundedWait<int>::Pending> started;
    for (int i = 0; i < 2000; ++i) {
        const std::string group = i % 2 ? "Downloads" : "Desktop";
        started.push_back(wait.start(group + std::to_string(i), group, [count, group, i] {
            {
                const std::scoped_lock lock(count->mutex);
                count->most[group] = std::max(count->most[group], ++count->now[group]);
                count->mostInAll = std::max(count->mostInAll, ++count->all);
            }
            std::this_thread::yield();
            const std::scoped_lock lock(count->mutex);
            --count->now[group];
            --count->all;
            return i;
        }));
    }
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(started[static_cast<std::size_t>(i)].get(), i);
    EXPECT_LE(count->most["Downloads"], 3);
    EXPECT_LE(count->most["Desktop"], 3);
    EXPECT_LE(count->mostInAll, 4);
}

// A folder whose runs all hang past their bound holds its threads and no more: the runs that waited
// their turn there, and those asked for later, give nothing without running, while another folder
// still answers.
TEST(BoundedWait, AGroupWhoseThreadsAllHangStartsNothingMore) {
    const BoundedWait<int> wait(20s, {.perGroup = 2, .inAll = 8});
    support::HangingWork hanging;
    const auto hangs = hanging.work();
    std::vector<BoundedWait<int>::Pending> pending;
    for (const auto* key : {"a", "b", "c", "d"}) pending.push_back(wait.start(key, "mount", hangs, 50ms));
    for (const auto& each : pending) EXPECT_EQ(each.get(), std::nullopt);
    EXPECT_TRUE(pending[0].overran());
    EXPECT_FALSE(pending[3].overran()) << "it never started";
    const auto later = wait.start("e", "mount", hangs, 50ms);
    EXPECT_EQ(later.get(), std::nullopt);
    EXPECT_FALSE(later.overran());
    // A thread may count its start a while after its run began.
    ASSERT_TRUE(support::eventually([&] { return hanging.started() >= 2; }));
    EXPECT_EQ(hanging.started(), 2);
    EXPECT_EQ(wait.run("f", "home", [] { return 2; }), 2);

    hanging.release();
    EXPECT_TRUE(support::eventually([&] { return wait.run("e", "mount", [] { return 3; }) == 3; }));
}

// A run that needs a thread the system refuses gives nothing at once, never having started, whatever
// the threads that run are doing; one that a free thread takes needs none. Once threads start again,
// so do runs of the same key.
TEST(BoundedWait, ARunWhoseThreadIsRefusedGivesNothingAtOnce) {
    const struct {
        const char* name;
        // Runs in the group "mount" before threads are refused.
        bool hanging;
        bool ended;
        std::optional<int> refused;
    } cases[] = {
        {"no thread runs", false, false, std::nullopt},
        {"the only thread hangs", true, false, std::nullopt},
        {"a thread is free", false, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A hanging run is let go after 20 seconds: a waiter that waits for the thread it holds then
        // gets the later run's result, and fails, rather than hang the test.
        auto release = std::make_shared<std::promise<void>>();
        const auto released = release->get_future().share();
        const BoundedWait<int> wait(20s, {.perGroup = 1, .inAll = 8});
        if (c.hanging) {
            const auto hangs = wait.start(
                "hangs", "mount",
                [released] {
                    released.wait_for(20s);
                    return 1;
                },
                50ms);
            EXPECT_EQ(hangs.get(), std::nullopt);
        }
        if (c.ended) {
            EXPECT_EQ(wait.run("ends", "mount", [] { return 1; }), 1);
        }
        int ran = 0;
        {
            const support::RefusedThreads refused;
            const auto pending = wait.start("a", "home", [&ran] { return ++ran + 1; });
            EXPECT_EQ(pending.get(), c.refused);
            EXPECT_FALSE(pending.overran());
        }
        EXPECT_EQ(ran, c.refused ? 1 : 0);
        EXPECT_EQ(wait.run("a", "home", [] { return 3; }), 3);
        release->set_value();
    }
}

// A caller that stops waiting leaves at once; the run goes on, and its result is there for a caller
// that waits.
TEST(BoundedWait, AWaitEndsWhenItsCallerStops) {
    const BoundedWait<int> wait(20s);
    auto release = std::make_shared<std::promise<void>>();
    const auto released = release->get_future().share();
    const auto pending = wait.start("folder", "mount", [released] {
        released.wait();
        return 4;
    });
    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(pending.wait(stop.get_token()));
    release->set_value();
    EXPECT_EQ(pending.get(), 4);
}

}  // namespace
