/*
 * Checks two schedulers against the same expectations: posted work runs in order, delayed work
 * waits for its deadline, and a cancelled call does not run. The manual one moves only when a test
 * calls advance or runPosted, so its order and clock readings can be compared exactly. The Qt one
 * needs the main thread's event loop to turn, which the tests do by waiting in spinUntil, and its
 * times are checked only as lower bounds. Callbacks write to locals of the test, so each test
 * waits for the ones it expects before it reads them.
 */
#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "KestrinUI/Core/QtScheduler.h"
#include "Platform/Log/LogStore.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/SpinUntil.h"

namespace kestrin::ui {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

TEST(ManualScheduler, RunsDueCallsInDeadlineOrderWithTheClocksAtEachDeadline) {
    ManualScheduler scheduler;
    const auto start = scheduler.now();
    std::vector<std::string> ran;
    std::vector<std::chrono::seconds> at;
    auto record = [&](std::string name) {
        // The name is captured by value because the parameter is gone once `record` returns, long
        // before the call runs.
        return [&, name] {
            ran.push_back(name);
            at.push_back(std::chrono::duration_cast<std::chrono::seconds>(scheduler.now() - start));
        };
    };
    scheduler.after(30s, record("thirty"));
    scheduler.after(10s, record("ten, first asked"));
    scheduler.after(10s, record("ten, second asked"));
    scheduler.after(90s, record("ninety"));
    // This call notes its name but no time, so `ran` ends with five entries and `at` with four.
    scheduler.post([&] {
        ran.push_back("posted");
        // Work a call starts at its deadline counts from that deadline.
        scheduler.after(5s, record("five after posted"));
    });

    // The posted call runs at 0 and asks for 5 s more, which falls due at 5, ahead of both tens.
    // Thirty follows at 30, ninety stays pending, and the clock still goes on to 60.
    scheduler.advance(60s);

    EXPECT_THAT(
        ran, ElementsAre("posted", "five after posted", "ten, first asked", "ten, second asked", "thirty"));
    EXPECT_THAT(at, ElementsAre(5s, 10s, 10s, 30s));
    EXPECT_EQ(scheduler.now() - start, 60s);
    EXPECT_EQ(scheduler.pendingDelayed(), 1u);
}

TEST(ManualScheduler, WorkPostedByADelayedCallRunsBeforeTheNextOne) {
    ManualScheduler scheduler;
    std::vector<std::string> ran;
    // Both delayed calls are due at 1 s, so only the rule that posted work goes first can put it
    // between them.
    scheduler.after(1s, [&] {
        ran.push_back("first");
        scheduler.post([&] { ran.push_back("posted by first"); });
    });
    scheduler.after(1s, [&] { ran.push_back("second"); });
    scheduler.advance(1s);
    EXPECT_THAT(ran, ElementsAre("first", "posted by first", "second"));
}

TEST(ManualScheduler, CalledOffWorkNeverRunsAndOthersStillDo) {
    ManualScheduler scheduler;
    int ran = 0;
    const auto handle = scheduler.after(1s, [&] { ran += 1; });
    scheduler.after(2s, [&] { ran += 10; });
    const auto copy = handle;
    // Cancelling through a copy must also show on the first handle, so copies share one state.
    copy.cancel();
    scheduler.advance(1h);
    EXPECT_EQ(ran, 10);
    EXPECT_TRUE(handle.isCancelled());
    EXPECT_FALSE(Scheduler::Handle().isCancelled());
}

TEST(ManualScheduler, PostedWorkWaitsForTheTest) {
    ManualScheduler scheduler;
    int ran = 0;
    // The join proves that the post has been made, so a count of 0 afterwards means it is waiting,
    // not late.
    std::thread([&] { scheduler.post([&] { ++ran; }); }).join();
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(scheduler.runPosted(), 1u);
    EXPECT_EQ(ran, 1);
}

using support::spinUntil;

TEST(QtScheduler, WorkFromOtherThreadsRunsOnTheMainThreadInOrder) {
    auto scheduler = std::make_shared<QtScheduler>();
    const auto main = QThread::currentThread();
    std::vector<int> ran;
    bool allOnMain = true;
    std::thread([&] {
        const auto executor = Scheduler::executor(scheduler);
        for (int i = 0; i < 3; ++i) {
            // `i` is copied because the loop and its thread end before the work runs. `ran` needs
            // no lock as long as the work stays on the main thread, which `allOnMain` checks.
            executor([&, i] {
                ran.push_back(i);
                allOnMain = allOnMain && QThread::currentThread() == main;
            });
        }
    }).join();
    // The main thread has not turned its event loop since the posts, so nothing can have run yet.
    EXPECT_TRUE(ran.empty());
    ASSERT_TRUE(spinUntil([&] { return ran.size() == 3; }));
    EXPECT_THAT(ran, ElementsAre(0, 1, 2));
    EXPECT_TRUE(allOnMain);
}

TEST(QtScheduler, DelayedWorkRunsOnTheMainThreadNoEarlierThanAskedUnlessCalledOff) {
    QtScheduler scheduler;
    const auto main = QThread::currentThread();
    const auto start = Scheduler::Clock::now();
    std::vector<std::string> ran;
    Scheduler::Clock::time_point laterAt;
    bool fromThreadOnMain = false;
    // Due at 1 ms, this call would show up among the names before the 50 ms one if cancelling
    // failed.
    const auto calledOff = scheduler.after(1ms, [&] { ran.push_back("called off"); });
    calledOff.cancel();
    scheduler.after(50ms, [&] {
        ran.push_back("later");
        laterAt = Scheduler::Clock::now();
    });
    std::thread([&] {
        scheduler.after(0ms, [&] {
            ran.push_back("from a thread");
            fromThreadOnMain = QThread::currentThread() == main;
        });
    }).join();
    ASSERT_TRUE(spinUntil([&] { return ran.size() == 2; }));
    // Both are due once the thread has been joined on a slow machine: their order is Qt's.
    EXPECT_THAT(ran, UnorderedElementsAre("from a thread", "later"));
    EXPECT_TRUE(fromThreadOnMain);
    // `start` was read before the call was asked for, so a correct delay cannot measure less than
    // 50 ms here.
    EXPECT_GE(laterAt - start, 50ms);
}

// Qt narrows a timer's delay to int milliseconds: 2^32 + 1 ms would read as 1 ms and come first.
TEST(QtScheduler, ADelayLongerThanAQtTimerHoldsDoesNotEndEarly) {
    QtScheduler scheduler;
    std::vector<std::string> ran;
    // The shift is done in 64 bits, as 2^32 does not fit a 32-bit int.
    scheduler.after(std::chrono::milliseconds((std::int64_t{1} << 32) + 1), [&] { ran.push_back("long"); });
    scheduler.after(20ms, [&] { ran.push_back("short"); });
    ASSERT_TRUE(spinUntil([&] { return !ran.empty(); }));
    EXPECT_THAT(ran, ElementsAre("short"));
}

TEST(QtScheduler, WorkThatThrowsIsLoggedAndTheLoopGoesOn) {
    QtScheduler scheduler;
    std::vector<std::string> ran;
    scheduler.post([] {
        throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory), "no home folder");
    });
    // An int is not a std::exception, so this takes the path for unknown exceptions, while the
    // post above has a message to log.
    scheduler.after(1ms, [] { throw 42; });
    scheduler.post([&] { ran.push_back("posted after"); });
    scheduler.after(2ms, [&] { ran.push_back("delayed after"); });
    ASSERT_TRUE(spinUntil([&] { return ran.size() == 2; }));
    EXPECT_THAT(ran, ElementsAre("posted after", "delayed after"));

    std::vector<std::string> faults;
    for (const auto& entry : platform::LogStore::shared().entries(QtScheduler::logSubsystem())) {
        if (entry.category == "scheduler" && entry.level == platform::LogLevel::fault)
            faults.push_back(entry.message);
    }
    // Matched by a part only, because std::system_error adds the error code's own text to the
    // message.
    EXPECT_THAT(faults, ElementsAre(::testing::HasSubstr("no home folder"),
                                    "main-thread work failed with an unknown exception"));
}

}  // namespace
}  // namespace kestrin::ui
