/*
 * Checks a sleep that a stop token can cut short: true means the whole time passed, false that a
 * stop was requested before or during the wait.
 */
#include "Platform/Executors/Sleep.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;
using platform::sleepFor;

TEST(Sleep, RunsTheWholeDurationWhenNotCancelled) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(sleepFor(30ms, std::stop_token{}));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
    // A negative time has already passed, so the sleep counts as complete.
    EXPECT_TRUE(sleepFor(-1s, std::stop_token{}));
}

// The bound is generous: a sleep that ignored the request would wait the full hour.
TEST(Sleep, EndsPromptlyWhenStopIsRequested) {
    std::promise<bool> result;
    auto answer = result.get_future();
    std::jthread sleeper([&](std::stop_token stop) { result.set_value(sleepFor(1h, stop)); });
    // Lets the sleeper get into its wait, so that the request has to wake it. Should the thread
    // start late, it finds the request already made and the answer is the same.
    std::this_thread::sleep_for(20ms);
    sleeper.request_stop();
    ASSERT_EQ(answer.wait_for(10s), std::future_status::ready);
    EXPECT_FALSE(answer.get());
}

TEST(Sleep, AlreadyRequestedStopAnswersAtOnce) {
    std::stop_source source;
    source.request_stop();
    EXPECT_FALSE(sleepFor(1h, source.get_token()));
}

}  // namespace
