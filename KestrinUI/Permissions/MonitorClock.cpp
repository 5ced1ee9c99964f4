/*
 * Implements the clock with Qt timers: a repeating poll is an object that owns its timer, and a
 * one-off delay is a single shot tied to its context. Both need an event loop on the calling
 * thread.
 */
#include "MonitorClock.h"

#include <QTimer>

namespace kestrin::ui {
namespace {

class TimerRepeat : public MonitorClock::Repeat {
public:
    TimerRepeat(std::chrono::milliseconds interval, std::function<void()> tick) : timer_(new QTimer) {
        timer_->setInterval(interval);
        QObject::connect(timer_, &QTimer::timeout, std::move(tick));
        timer_->start();
    }
    // A tick may end its own poll: the timer goes once its signal has returned.
    ~TimerRepeat() override {
        // Deletion waits for the event loop, so the stop is what keeps further ticks from arriving
        // until then.
        timer_->stop();
        timer_->deleteLater();
    }

private:
    QTimer* timer_;
};

class QtClock : public MonitorClock {
public:
    std::unique_ptr<Repeat> repeat(std::chrono::milliseconds interval, std::function<void()> tick) override {
        return std::make_unique<TimerRepeat>(interval, std::move(tick));
    }
    void after(std::chrono::milliseconds delay, QObject* context, std::function<void()> run) override {
        QTimer::singleShot(delay, context, std::move(run));
    }
};

}  // namespace

MonitorClock& MonitorClock::live() {
    // Made at the first call and shared by all callers.
    static QtClock clock;
    return clock;
}

}  // namespace kestrin::ui
