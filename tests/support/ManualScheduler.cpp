/*
 * Keeps posted work in arrival order and delayed work in a map sorted by due time, both behind one
 * mutex. The running methods take one piece out under the lock and call it with the lock released,
 * so that the work may itself post, schedule or read the clock.
 */
#include "tests/support/ManualScheduler.h"

#include <algorithm>

namespace kestrin::ui {

std::chrono::system_clock::time_point ManualScheduler::defaultStart() {
    return std::chrono::system_clock::time_point(std::chrono::seconds(1767225600));
}

ManualScheduler::ManualScheduler(std::chrono::system_clock::time_point start) : start_(start) {}

void ManualScheduler::post(std::function<void()> work) {
    const std::lock_guard lock(mutex_);
    posted_.push_back(std::move(work));
}

std::chrono::system_clock::time_point ManualScheduler::now() const {
    const std::lock_guard lock(mutex_);
    return start_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed_);
}

void ManualScheduler::schedule(Clock::duration delay, std::function<void()> work) {
    const std::lock_guard lock(mutex_);
    // A negative delay counts as zero, so nothing falls due in the past. The sequence number keeps
    // equal deadlines apart, as emplace would drop a repeated key.
    delayed_.emplace(std::pair(elapsed_ + std::max(delay, Clock::duration::zero()), sequence_++),
                     std::move(work));
}

std::size_t ManualScheduler::runPosted() {
    std::size_t ran = 0;
    for (;;) {
        std::function<void()> work;
        {
            const std::lock_guard lock(mutex_);
            if (posted_.empty()) return ran;
            work = std::move(posted_.front());
            posted_.pop_front();
        }
        work();
        ++ran;
    }
}

void ManualScheduler::advance(Clock::duration delay) {
    Clock::duration target;
    {
        const std::lock_guard lock(mutex_);
        // Fixed before anything runs: from 10, a delay of 5 gives 15, so work due at 12 that
        // schedules 2 more runs again at 14, while its next turn, at 16, waits.
        target = elapsed_ + std::max(delay, Clock::duration::zero());
    }
    for (;;) {
        runPosted();
        std::function<void()> work;
        {
            const std::lock_guard lock(mutex_);
            const auto first = delayed_.begin();
            if (first == delayed_.end() || first->first.first > target) {
                elapsed_ = target;
                break;
            }
            elapsed_ = first->first.first;
            work = std::move(first->second);
            delayed_.erase(first);
        }
        work();
    }
    // Picks up what another thread posted after the loop's last drain.
    runPosted();
}

std::size_t ManualScheduler::pendingDelayed() const {
    const std::lock_guard lock(mutex_);
    return delayed_.size();
}

Scheduler::Clock::duration ManualScheduler::elapsed() const {
    const std::lock_guard lock(mutex_);
    return elapsed_;
}

}  // namespace kestrin::ui
