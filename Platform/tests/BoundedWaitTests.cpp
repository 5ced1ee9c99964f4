#include "Platform/Executors/BoundedWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>

#include "tests/support/Eventually.h"

namespace {

using namespace std::chrono_literals;
using platform::BoundedWait;

// Each call after a run has ended runs the work again.
TEST(BoundedWait, GivesTheResultOfWorkThatEndsInTime) {
    BoundedWait<int> wait(20s);
    EXPECT_EQ(wait.run("a", [] { return 7; }), 7);
    EXPECT_THROW(wait.run("a", []() -> int { throw std::runtime_error("failed"); }), std::runtime_error);
    EXPECT_EQ(wait.run("a", [] { return 8; }), 8);
}

// A folder on a mount that hangs: the first caller waits once, later callers join the run that
// still hangs and wait no longer than it, and no second thread is started for it. Once it ends,
// the key runs afresh.
TEST(BoundedWait, WorkThatHangsHoldsOneThreadAndOneWait) {
    BoundedWait<int> wait(50ms);
    auto release = std::make_shared<std::promise<void>>();
    const auto released = release->get_future().share();
    const auto started = std::make_shared<std::atomic<int>>(0);
    const auto hangs = [started, released] {
        ++*started;
        released.wait();
        return 1;
    };

    EXPECT_EQ(wait.run("folder", hangs), std::nullopt);
    EXPECT_EQ(wait.run("folder", hangs), std::nullopt);
    EXPECT_EQ(*started, 1) << "the second call joined the first run";
    EXPECT_EQ(wait.run("other", [] { return 2; }), 2) << "other keys do not wait for it";

    release->set_value();
    // The run that ended late leaves (a call that finds it first still joins it): a later call
    // runs the work again.
    EXPECT_TRUE(support::eventually([&] { return wait.run("folder", hangs) == 1 && *started == 2; }));
}

// The object may go while a run it started still hangs; the run ends later on its own.
TEST(BoundedWait, ARunOutlivesItsObject) {
    auto release = std::make_shared<std::promise<void>>();
    const auto released = release->get_future().share();
    const auto ended = std::make_shared<std::promise<void>>();
    const auto finished = ended->get_future();
    {
        BoundedWait<int> wait(1ms);
        EXPECT_EQ(wait.run("folder",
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

}  // namespace
