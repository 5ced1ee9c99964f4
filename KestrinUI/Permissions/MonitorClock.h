#pragma once
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

namespace kestrin::ui {

// The time a permission monitor waits on: a repeating poll and one-off delays. The live clock is
// Qt's timers on the calling thread; tests step a fake one.
class MonitorClock {
public:
    // Stops its poll when destroyed.
    class Repeat {
    public:
        virtual ~Repeat() = default;
    };

    virtual ~MonitorClock() = default;
    // Calls `tick` every `interval` until the answer is destroyed.
    virtual std::unique_ptr<Repeat> repeat(std::chrono::milliseconds interval,
                                           std::function<void()> tick) = 0;
    // Calls `run` once after `delay`, unless `context` has been destroyed by then.
    virtual void after(std::chrono::milliseconds delay, QObject* context, std::function<void()> run) = 0;

    // Qt's timers.
    static MonitorClock& live();
};

}  // namespace kestrin::ui
