#pragma once
#include <memory>

#include <QObject>

#include "Platform/Log/Logger.h"
#include "Porvalis/Model/Scheduler.h"

namespace porvalis {

// The application's scheduler: queued calls and timers of the Qt event loop of the thread that
// makes it (the main thread), and the system's wall clock. An exception that leaves a piece of
// work is logged as a fault (category "scheduler") and goes no further: thrown through the event
// loop it would end the program.
class QtScheduler final : public Scheduler {
public:
    QtScheduler();
    // On the main thread; work still queued then is dropped.
    ~QtScheduler() override;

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

}  // namespace porvalis
