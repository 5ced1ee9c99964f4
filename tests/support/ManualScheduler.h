#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

#include "KestrinUI/Core/Scheduler.h"

namespace kestrin::ui {

// A scheduler for tests: nothing runs until the test says so, on the test's own thread. Time
// moves only through advance(), for the steady and the wall clock alike.
class ManualScheduler final : public Scheduler {
public:
    // 2026-01-01 00:00:00 UTC unless given.
    explicit ManualScheduler(std::chrono::system_clock::time_point start = defaultStart());

    void post(std::function<void()> work) override;
    std::chrono::system_clock::time_point now() const override;

    // Runs the posted work, and whatever that work posts, in order; answers how many pieces ran.
    std::size_t runPosted();
    // Moves both clocks on by `delay`. Delayed calls that fall due run in deadline order (calls
    // with the same deadline in the order they were asked for), each with the clocks at its own
    // deadline and after the work posted before it has run.
    void advance(Clock::duration delay);
    // Delayed calls not yet due, called-off ones included.
    std::size_t pendingDelayed() const;
    // How far advance() has moved the clocks.
    Clock::duration elapsed() const;

    static std::chrono::system_clock::time_point defaultStart();

protected:
    void schedule(Clock::duration delay, std::function<void()> work) override;

private:
    mutable std::mutex mutex_;
    std::chrono::system_clock::time_point start_;
    Clock::duration elapsed_{};
    std::uint64_t sequence_ = 0;
    std::deque<std::function<void()>> posted_;
    std::map<std::pair<Clock::duration, std::uint64_t>, std::function<void()>> delayed_;
};

}  // namespace kestrin::ui
