#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

#include "Platform/Executors/Executor.h"

namespace kestrin::ui {

// How the model and the kit's pieces reach the main thread and the clocks: work handed over from
// any thread, delayed work on the steady clock that can be called off, and the wall clock for dates
// kept in state. Every wait is a delayed call here, never a sleep or a timer of its own, so a test
// can step through time (tests/support/ManualScheduler.h).
class Scheduler {
public:
    using Clock = std::chrono::steady_clock;

    // Calls off one delayed call that has not started yet. Copies share the call; dropping every
    // copy leaves it scheduled, as the model's delays outlive the code that starts them.
    class Handle {
    public:
        Handle() = default;
        void cancel() const;
        bool isCancelled() const;

    private:
        friend class Scheduler;
        explicit Handle(std::shared_ptr<std::atomic<bool>> cancelled) : cancelled_(std::move(cancelled)) {}

        std::shared_ptr<std::atomic<bool>> cancelled_;
    };

    virtual ~Scheduler() = default;

    // Runs `work` on the main thread in a later turn of its loop, in the order posted. Any thread.
    virtual void post(std::function<void()> work) = 0;
    // Runs `work` on the main thread once `delay` has passed on the steady clock. Any thread.
    Handle after(Clock::duration delay, std::function<void()> work);
    // The wall clock, for dates the model keeps and compares (last fetch, last check).
    virtual std::chrono::system_clock::time_point now() const = 0;

    // `post` as the executor the engine hands main-thread work to; it keeps the scheduler alive.
    static platform::Executor executor(std::shared_ptr<Scheduler> scheduler);

protected:
    virtual void schedule(Clock::duration delay, std::function<void()> work) = 0;
};

}  // namespace kestrin::ui
