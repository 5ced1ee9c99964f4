/*
 * Checks work run under a time limit: the caller gets the work's value when it ends in time, and
 * nothing when the limit or a stop request comes first, while work already running goes on to its
 * own end. Latches set the order of events between the test, the worker and the helper threads.
 * Work that outlives its call still uses the test's locals by reference, so such a test waits for
 * it before returning. Pools with one worker turn queue order into something a test can rely on.
 */
#include "KestrinKit/Concurrency/Deadline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace Deadline = kestrin::Deadline;
using Settled = std::function<bool()>;

TEST(Deadline, BlockingWorkInTimeGivesItsValue) {
    EXPECT_EQ(Deadline::runBlocking(10s, [] { return 42; }), 42);
}

TEST(Deadline, BlockingWorkPastTheLimitGivesNoneAndRunsToItsEnd) {
    std::latch release(1), finished(1);
    std::atomic<bool> ran = false;
    const auto result = Deadline::runBlocking(20ms, [&] {
        // Holds the work until the caller has its result, so it cannot end within the 20 ms
        // however the threads are scheduled.
        release.wait();
        ran = true;
        finished.count_down();
        return 1;
    });
    EXPECT_EQ(result, std::nullopt);
    release.count_down();
    // The work writes to locals of this test, so returning before it ends would leave it with
    // dangling references.
    finished.wait();
    EXPECT_TRUE(ran);
}

TEST(Deadline, WorkInTimeGivesItsValueWithOrWithoutAPool) {
    Deadline::Pool pool(2);
    // The casts give both list entries one type, since a bare nullptr and a Pool* do not deduce to
    // the same type.
    for (Deadline::Pool* where : {static_cast<Deadline::Pool*>(nullptr), &pool}) {
        SCOPED_TRACE(where ? "pool" : "own thread");
        EXPECT_EQ(Deadline::run(10s, where, {}, [](const Settled& settled) { return settled() ? 0 : 7; }), 7);
    }
}

TEST(Deadline, ALimitThatFiresGivesNoneAndTheWorkSeesItSettled) {
    Deadline::Pool pool(1);
    std::latch release(1);
    std::atomic<bool> called = false, sawSettled = false;
    const auto result = Deadline::run(1s, &pool, {}, [&](const Settled& settled) {
        called = true;
        release.wait();
        sawSettled = settled();
        return 1;
    });
    EXPECT_EQ(result, std::nullopt);
    release.count_down();
    // The pool runs its queue in order: once this has run, the timed work has ended or was skipped
    // (a worker that started after the limit never calls it), so the test cannot hang on it.
    EXPECT_EQ(Deadline::run(1h, &pool, {}, [](const Settled&) { return 2; }), 2);
    // Both flags are true if the worker got to the work in time, and both are false if it was
    // skipped, so comparing them holds either way.
    EXPECT_EQ(sawSettled.load(), called.load());
}

TEST(Deadline, DestroyingThePoolWaitsForItsRunningWork) {
    auto pool = std::make_unique<Deadline::Pool>(1);
    std::latch started(1), release(1);
    std::atomic<bool> finished = false;
    pool->add([&] {
        started.count_down();
        release.wait();
        finished = true;
    });
    // Without this wait the pool could be destroyed while the work is still queued, which is a
    // different case from running work.
    started.wait();
    // The release has to come from another thread, because reset() blocks this one until the work
    // ends.
    std::jthread releaser([&] { release.count_down(); });
    pool.reset();
    EXPECT_TRUE(finished);
}

TEST(Deadline, CancellingWhileTheWorkRunsGivesNoneAtOnce) {
    std::stop_source stop;
    std::latch started(1), finished(1);
    std::atomic<bool> sawSettled = false;
    std::jthread canceller([&] {
        // Stops only once the work is running, so this does not turn into the case of a stop
        // before the start.
        started.wait();
        stop.request_stop();
    });
    const auto begin = std::chrono::steady_clock::now();
    const auto result = Deadline::run(1h, nullptr, stop.get_token(), [&](const Settled& settled) {
        started.count_down();
        while (!settled()) std::this_thread::sleep_for(1ms);
        sawSettled = true;
        finished.count_down();
        return 1;
    });
    EXPECT_EQ(result, std::nullopt);
    // Far below the one hour limit, so a pass means the stop request ended the wait and not the
    // limit.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 10s);
    finished.wait();
    EXPECT_TRUE(sawSettled);
}

TEST(Deadline, CancelledBeforeItStartsTheWorkIsNeverCalled) {
    Deadline::Pool pool(1);
    std::stop_source stop;
    stop.request_stop();
    std::atomic<bool> called = false;
    for (Deadline::Pool* where : {static_cast<Deadline::Pool*>(nullptr), &pool}) {
        SCOPED_TRACE(where ? "pool" : "own thread");
        EXPECT_EQ(Deadline::run(1h, where, stop.get_token(),
                                [&](const Settled&) {
                                    called = true;
                                    return 1;
                                }),
                  std::nullopt);
    }
    // The pool runs its queue in order: once this has run, anything queued before it has too.
    EXPECT_EQ(Deadline::run(1h, &pool, {}, [](const Settled&) { return 2; }), 2);
    EXPECT_FALSE(called);
}

TEST(Deadline, WorkWaitingOnAFullPoolPastItsLimitIsNeverCalled) {
    Deadline::Pool pool(1);
    std::latch started(1), release(1), blockerDone(1);
    std::atomic<bool> lateCalled = false;
    std::jthread blocker([&] {
        Deadline::run(1h, &pool, {}, [&](const Settled&) {
            started.count_down();
            release.wait();
            return 0;
        });
        blockerDone.count_down();
    });
    // From here the blocker holds the only worker, so the next work stays in the queue for its
    // whole 20 ms.
    started.wait();

    EXPECT_EQ(Deadline::run(20ms, &pool, {},
                            [&](const Settled&) {
                                lateCalled = true;
                                return 1;
                            }),
              std::nullopt);

    release.count_down();
    blockerDone.wait();
    // The pool runs its queue in order: once this has run, the late work has had its turn.
    EXPECT_EQ(Deadline::run(10s, &pool, {}, [](const Settled&) { return 2; }), 2);
    EXPECT_FALSE(lateCalled);
}

}  // namespace
