/*
 * Checks both ways a serial queue runs its work: on the thread that drains it, or on a thread of
 * its own. Jobs come in through enqueue or through an executor taken from the queue and share one
 * line. The jobs write to a plain vector, whose contents show the order in which they ran.
 */
#include "Platform/Executors/SerialQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

using platform::SerialQueue;

TEST(SerialQueue, OnDemandRunsQueuedWorkInOrderOnlyWhenDrained) {
    SerialQueue queue;
    std::vector<int> ran;
    const auto executor = queue.executor();
    executor([&] { ran.push_back(1); });
    executor([&] {
        ran.push_back(2);
        // Queued while the drain is running, so it goes behind 3, which was already waiting. The
        // same drain still runs it, hence the count of 4.
        executor([&] { ran.push_back(4); });
    });
    queue.enqueue([&] { ran.push_back(3); });
    EXPECT_TRUE(ran.empty());

    EXPECT_EQ(queue.drain(), 4u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(queue.drain(), 0u);
}

TEST(SerialQueue, OwnThreadRunsWorkInOrderOneAtATime) {
    std::vector<int> ran;
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    const auto mainThread = std::this_thread::get_id();
    std::atomic<bool> ranOnCaller{false};
    {
        SerialQueue queue(SerialQueue::Runs::onOwnThread);
        for (int i = 0; i < 200; ++i)
            queue.enqueue([&, i] {
                // fetch_add returns the earlier value, so anything but 0 means that another job
                // had not left yet.
                if (inside.fetch_add(1) != 0) overlapped = true;
                if (std::this_thread::get_id() == mainThread) ranOnCaller = true;
                ran.push_back(i);
                inside.fetch_sub(1);
            });
        // Waits for the queued jobs, which is what makes it sound to read the unlocked vector
        // here.
        queue.drain();
        EXPECT_EQ(ran.size(), 200u);
        // Work still queued when the queue goes away runs before its thread stops.
        for (int i = 200; i < 300; ++i) queue.enqueue([&, i] { ran.push_back(i); });
    }
    // Ends the test on a short vector before the loop can index past its end.
    ASSERT_EQ(ran.size(), 300u);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(ran[i], i);
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(ranOnCaller);
}

TEST(SerialQueue, InlineExecutorRunsAtOnce) {
    int ran = 0;
    platform::inlineExecutor()([&] { ++ran; });
    EXPECT_EQ(ran, 1);
}

}  // namespace
