/*
 * Wraps delayed work in a shared cancel flag and adapts posting to the engine's executor type. A
 * handle and its wrapped work hold the same flag.
 */
#include "KestrinUI/Core/Scheduler.h"

#include <utility>

namespace kestrin::ui {

void Scheduler::Handle::cancel() const {
    if (cancelled_) cancelled_->store(true);
}

bool Scheduler::Handle::isCancelled() const {
    return cancelled_ && cancelled_->load();
}

Scheduler::Handle Scheduler::after(Clock::duration delay, std::function<void()> work) {
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    schedule(delay, [cancelled, work = std::move(work)] {
        // The flag is read when the call comes due, so cancelling after that changes nothing.
        if (!cancelled->load()) work();
    });
    return Handle(std::move(cancelled));
}

platform::Executor Scheduler::executor(std::shared_ptr<Scheduler> scheduler) {
    return
        [scheduler = std::move(scheduler)](std::function<void()> work) { scheduler->post(std::move(work)); };
}

}  // namespace kestrin::ui
