#pragma once
#include <QTimer>
#include <functional>

namespace kestrin::ui {

// One pending timer at a time on the main thread. Qt timers also fire while a menu is open or a
// drag runs. Virtual so that tests can play the clock.
class OneShot {
public:
    OneShot();
    virtual ~OneShot() = default;
    OneShot(const OneShot&) = delete;
    OneShot& operator=(const OneShot&) = delete;

    // Replaces any armed timer with one that calls `fire` once after `seconds`.
    virtual void schedule(double seconds, std::function<void()> fire);
    // Disarms the timer, if any.
    virtual void cancel();

private:
    QTimer timer_;
    std::function<void()> fire_;
};

}  // namespace kestrin::ui
