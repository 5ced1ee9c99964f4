#pragma once
#include <memory>
#include <string>

#include <QObject>

#include "KestrinUI/Core/Scheduler.h"
#include "Platform/Log/Logger.h"

namespace kestrin::ui {

// The live scheduler: queued calls and timers of the Qt event loop of the thread that makes it (the
// main thread), and the system's wall clock. An exception that leaves a piece of work is logged as
// a fault (category "scheduler" of `logSubsystem()`) and goes no further: thrown through the event
// loop it would end the program.
class QtScheduler final : public Scheduler {
public:
    QtScheduler();
    // On the main thread; work still queued then is dropped.
    ~QtScheduler() override;

    // The one the kit's pieces use unless given another; made by the first call, on the main thread.
    static std::shared_ptr<Scheduler> shared();
    // The main bundle's identifier, "kestrin" without one.
    static std::string logSubsystem();

    void post(std::function<void()> work) override;
    std::chrono::system_clock::time_point now() const override;

protected:
    void schedule(Clock::duration delay, std::function<void()> work) override;

private:
    std::function<void()> guarded(std::function<void()> work) const;

    // Lives on the main thread, so queued calls and timers run there.
    std::unique_ptr<QObject> receiver_;
    std::shared_ptr<const platform::Logger> log_;
};

}  // namespace kestrin::ui
