/*
 * Drives a counting gate with real threads: acquire blocks until a slot is handed over or the
 * caller's stop token fires, and release passes the slot to the longest waiter or, with nobody
 * queued, adds it to the free ones. The ordered tests start each caller only after the gate
 * reports the previous one as waiting, then poll atomics instead of sleeping. The last test drops
 * that control and checks the totals once all threads have been joined.
 */
#include "PorvalisCore/Installer/Gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "tests/support/Eventually.h"

namespace porvalis {
namespace {

using namespace std::chrono_literals;

// A caller that queues on the gate from a thread of its own; the gate must show it waiting
// before the next one starts, so queue order is the order of the calls.
struct Caller {
    std::stop_source stop;
    // -1 while acquire has not returned, 0 when it refused, 1 when it gave a slot.
    std::atomic<int> answer{-1};
    // Declared last so that it is joined before the members it uses are destroyed. Its own stop
    // token is not the one acquire watches, so a test must serve the caller or stop it through
    // `stop` before the join can finish.
    std::jthread thread;

    // Needs a gate with no free slot: a caller served at once would not stay in the waiting count,
    // and the check below would time out. The last three arguments are captured by value because
    // they end with this call while the thread runs on.
    void start(Gate& gate, std::vector<int>* order = nullptr, std::mutex* orderLock = nullptr, int tag = 0) {
        const auto before = gate.waiting();
        thread = std::jthread([&, order, orderLock, tag] {
            const bool got = gate.acquire(stop.get_token());
            if (got && order) {
                std::lock_guard lock(*orderLock);
                order->push_back(tag);
            }
            // Set after the push, so a test that has seen 1 here also finds the tag in the order
            // list.
            answer = got ? 1 : 0;
        });
        ASSERT_TRUE(support::eventually([&] { return gate.waiting() == before + 1; }));
    }
};

TEST(Gate, TwoSlotsServeTwoAndQueueTheThird) {
    Gate gate(2);
    EXPECT_TRUE(gate.acquire({}));
    EXPECT_TRUE(gate.acquire({}));
    EXPECT_EQ(gate.free(), 0);

    Caller third;
    third.start(gate);
    EXPECT_EQ(third.answer, -1) << "queued, not served";

    gate.release();
    ASSERT_TRUE(support::eventually([&] { return third.answer == 1; }));
    // The released slot went straight to the third caller, so the free count does not rise.
    EXPECT_EQ(gate.free(), 0);
    EXPECT_EQ(gate.waiting(), 0u);
}

TEST(Gate, WaitersAreServedInOrderAndARefusedOneLeavesTheOthersInPlace) {
    Gate gate(1);
    ASSERT_TRUE(gate.acquire({}));
    std::vector<int> order;
    std::mutex orderLock;
    Caller callers[3];
    for (int i = 0; i < 3; ++i) callers[i].start(gate, &order, &orderLock, i);

    callers[1].stop.request_stop();
    ASSERT_TRUE(support::eventually([&] { return callers[1].answer == 0; }));
    EXPECT_EQ(gate.waiting(), 2u);

    gate.release();
    ASSERT_TRUE(support::eventually([&] { return callers[0].answer == 1; }));
    // One release serves one waiter; caller 2 is still queued behind caller 0.
    EXPECT_EQ(callers[2].answer, -1);
    gate.release();
    ASSERT_TRUE(support::eventually([&] { return callers[2].answer == 1; }));
    EXPECT_EQ(order, (std::vector<int>{0, 2}));
    // The callers never release by themselves. The single slot went from the test to caller 0,
    // then to caller 2, and this last release finds an empty queue and makes it free.
    gate.release();
    EXPECT_EQ(gate.free(), 1);
}

TEST(Gate, AStoppedCallerIsRefusedEvenWithAFreeSlot) {
    Gate gate(1);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(gate.acquire(stop.get_token()));
    EXPECT_EQ(gate.free(), 1);
    EXPECT_EQ(gate.waiting(), 0u);
}

TEST(Gate, ReleaseWithoutWaitersFreesASlot) {
    // The starting count is no upper limit: from 0, one release gives 1 free slot.
    Gate gate(0);
    gate.release();
    EXPECT_EQ(gate.free(), 1);
    EXPECT_TRUE(gate.acquire({}));
    EXPECT_EQ(gate.free(), 0);
}

// Many callers with random stop requests: never more holders than slots, every slot comes back,
// and every caller gets exactly one answer.
TEST(Gate, ConcurrentCallersNeverExceedTheSlots) {
    constexpr int slots = 2;
    constexpr int callers = 40;
    Gate gate(slots);
    std::atomic<int> holders{0};
    std::atomic<int> most{0};
    std::atomic<int> answered{0};
    // Declared outside the inner block, as the threads read their tokens until they are joined at
    // its end.
    std::vector<std::stop_source> stops(callers);
    {
        std::vector<std::jthread> threads;
        for (int i = 0; i < callers; ++i) {
            threads.emplace_back([&, i] {
                if (gate.acquire(stops[i].get_token())) {
                    const int now = ++holders;
                    int seen = most.load();
                    // Raises `most` to `now` without a lock. A failed exchange reloads `seen`, so
                    // the loop ends as soon as another thread has stored a value at least as high.
                    while (now > seen && !most.compare_exchange_weak(seen, now)) {
                    }
                    std::this_thread::sleep_for(1ms);
                    // Counted down before the release; the other way round, the next holder could
                    // be counted together with this one and push `most` to 3.
                    --holders;
                    gate.release();
                }
                ++answered;
            });
        }
        // The fixed seed picks the same callers to stop on each run, though whether a stop comes
        // before or after the slot is given depends on timing.
        std::mt19937 random(7);
        for (int i = 0; i < callers; ++i)
            if (random() % 3 == 0) stops[i].request_stop();
    }
    EXPECT_EQ(answered, callers);
    EXPECT_LE(most, slots);
    EXPECT_EQ(gate.free(), slots);
    EXPECT_EQ(gate.waiting(), 0u);
}

}  // namespace
}  // namespace porvalis
