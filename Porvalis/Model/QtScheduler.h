#pragma once
#include <memory>

#include <QObject>

#include "Porvalis/Model/Scheduler.h"

namespace porvalis {

// The application's scheduler: queued calls and timers of the Qt event loop of the thread that
// makes it (the main thread), and the system's wall clock.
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
    // Lives on the main thread, so queued calls and timers run there.
    std::unique_ptr<QObject> receiver_;
};

}  // namespace porvalis
