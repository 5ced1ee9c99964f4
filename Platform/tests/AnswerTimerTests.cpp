#include "Platform/Workspace/AnswerTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "Platform/Log/LogStore.h"

namespace {

using namespace std::chrono_literals;
using platform::AnswerTimer;

// An answer due at a set time, or told already by its read's end; passed() tells `passes`.
class Due : public AnswerTimer::Answer {
public:
    explicit Due(std::optional<AnswerTimer::Clock::time_point> due, bool told = false)
        : due_(due), told_(told) {}
    std::optional<AnswerTimer::Clock::time_point> due() const override {
        if (!due_ || AnswerTimer::Clock::now() >= *due_) return std::nullopt;
        return due_;
    }
    bool told() const override { return told_; }
    void passed() override {
        if (++passes_ == 1) passed_.set_value();
    }
    std::future<void> passing() { return passed_.get_future(); }
    int passes() const { return passes_; }

private:
    const std::optional<AnswerTimer::Clock::time_point> due_;
    const bool told_;
    std::atomic<int> passes_ = 0;
    std::promise<void> passed_;
};

// The timer tells an answer once its bound passes, and never one its read's end told first: that one
// is dropped by the time a later bound passes.
TEST(AnswerTimer, TellsAnAnswerOnceItsBoundPassesAndNeverOneToldMeanwhile) {
    AnswerTimer timer;
    const auto toldMeanwhile = std::make_shared<Due>(AnswerTimer::Clock::now() + 10ms, true);
    const auto later = std::make_shared<Due>(AnswerTimer::Clock::now() + 60ms);
    ASSERT_TRUE(timer.await(toldMeanwhile));
    ASSERT_TRUE(timer.await(later));
    auto passing = later->passing();
    ASSERT_EQ(passing.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(toldMeanwhile->passes(), 0);
    EXPECT_EQ(later->passes(), 1);
    EXPECT_TRUE(timer.stop().empty());
}

// An executor that blocks holds the teller, never the timer: a bound passes and is told while it
// blocks. What an answer throws is logged, and the teller goes on with the next.
TEST(AnswerTimer, AnAnswerThatBlocksOrThrowsHoldsNoBound) {
    AnswerTimer timer;
    std::promise<void> unblock;
    std::promise<void> blocking;
    timer.hand([&, released = unblock.get_future().share()] {
        blocking.set_value();
        released.wait();
    });
    timer.hand([] { throw std::runtime_error("an asker's own failure"); });
    std::promise<void> after;
    timer.hand([&] { after.set_value(); });
    ASSERT_EQ(blocking.get_future().wait_for(20s), std::future_status::ready);

    const auto bound = std::make_shared<Due>(AnswerTimer::Clock::now() + 20ms);
    ASSERT_TRUE(timer.await(bound));
    auto passing = bound->passing();
    EXPECT_EQ(passing.wait_for(20s), std::future_status::ready) << "while the teller blocks";

    unblock.set_value();
    ASSERT_EQ(after.get_future().wait_for(20s), std::future_status::ready);
    const auto entries = platform::LogStore::shared().entries();
    EXPECT_TRUE(std::ranges::any_of(entries, [](const auto& entry) {
        return entry.message.find("an asker's own failure") != std::string::npos;
    }));
}

// Answers the timer still awaited when it stops are given back, for the caller to tell.
TEST(AnswerTimer, AnswersStillAwaitedAtTheStopAreGivenBack) {
    AnswerTimer timer;
    const auto waiting = std::make_shared<Due>(AnswerTimer::Clock::now() + 1h);
    ASSERT_TRUE(timer.await(waiting));
    const auto left = timer.stop();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front(), waiting);
    EXPECT_EQ(waiting->passes(), 0);
}

}  // namespace
