#pragma once
#include <functional>
#include <optional>

namespace kestrin::ui {

// When an endlessly repeating animation may run: a loop is set, motion is not reduced, its time
// limit has not passed and its window is shown. The rule alone, without Qt: the owner reports the
// facts, and the gate answers through `Effects`, so a test drives it with a fake clock. A hidden
// window does not pause the time limit: the deadline runs on and, when it passes, the loop stays
// off until a loop is set again. Main thread only.
class LoopGate {
public:
    struct Effects {
        std::function<void()> start;  // put the loop on, from its beginning
        std::function<void()> stop;   // take the loop off
        // A one-shot timer: after `seconds` the owner calls deadlinePassed(), unless cancelled first.
        std::function<void(double seconds)> armDeadline;
        std::function<void()> cancelDeadline;
    };

    explicit LoopGate(Effects effects) : effects_(std::move(effects)) {}

    // Every assignment, even of the same loop, clears `expired` and restarts.
    void setLoop(bool present);
    // Read only when the loop is next put on while no deadline is pending; none = no limit.
    void setStopsAfter(std::optional<double> seconds) { stopsAfter_ = seconds; }
    // Refreshes only when the value changes.
    void setReduceMotion(bool reduce);
    // Visible, not minimised and exposed.
    void setWindowShown(bool shown);
    // The owner may clear it, then restart with refresh(true).
    void setExpired(bool expired) { expired_ = expired; }
    void deadlinePassed();
    // With restart, the loop is taken off and the deadline dropped first.
    void refresh(bool restart);

    bool isRunning() const { return running_; }
    bool isExpired() const { return expired_; }
    bool hasLoop() const { return hasLoop_; }
    bool reduceMotion() const { return reduceMotion_; }
    std::optional<double> stopsAfter() const { return stopsAfter_; }
    bool deadlinePending() const { return deadlinePending_; }

private:
    bool mayRun() const { return hasLoop_ && !reduceMotion_ && !expired_ && windowShown_; }
    void stop();

    Effects effects_;
    bool hasLoop_ = false;
    bool reduceMotion_ = false;
    bool expired_ = false;
    bool windowShown_ = false;
    std::optional<double> stopsAfter_;
    bool running_ = false;
    bool deadlinePending_ = false;
};

}  // namespace kestrin::ui
