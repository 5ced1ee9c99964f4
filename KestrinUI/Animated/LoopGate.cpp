/*
 * Decides when a loop runs by keeping each reported fact as a flag and letting refresh() compare
 * the flags with whether the loop is on. Unless a restart is asked for, effects fire only on a
 * transition.
 */
#include "KestrinUI/Animated/LoopGate.h"

namespace kestrin::ui {

void LoopGate::setLoop(bool present) {
    hasLoop_ = present;
    expired_ = false;
    refresh(true);
}

void LoopGate::setReduceMotion(bool reduce) {
    if (reduce == reduceMotion_) return;
    reduceMotion_ = reduce;
    refresh(false);
}

void LoopGate::setWindowShown(bool shown) {
    windowShown_ = shown;
    refresh(false);
}

void LoopGate::deadlinePassed() {
    if (!deadlinePending_) return;
    deadlinePending_ = false;
    expired_ = true;
    refresh(false);
}

void LoopGate::stop() {
    if (!running_) return;
    running_ = false;
    effects_.stop();
}

void LoopGate::refresh(bool restart) {
    if (restart) {
        stop();
        if (deadlinePending_) {
            deadlinePending_ = false;
            effects_.cancelDeadline();
        }
    }
    if (!mayRun()) {
        // The deadline runs on: hiding the window does not pause the time limit.
        stop();
        return;
    }
    if (running_) return;
    running_ = true;
    effects_.start();
    // A deadline still pending from before a hide is kept: with a limit of 10 s, hidden at 4 s and
    // shown at 7 s, the loop has 3 s left.
    if (stopsAfter_ && !deadlinePending_) {
        deadlinePending_ = true;
        effects_.armDeadline(*stopsAfter_);
    }
}

}  // namespace kestrin::ui
