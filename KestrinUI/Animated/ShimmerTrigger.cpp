/*
 * Emits sweep() when the trigger value changes, keeping the last value to tell the first
 * assignment from later ones; reduced motion still records the value.
 */
#include "KestrinUI/Animated/ShimmerTrigger.h"

namespace kestrin::ui {

void ShimmerTrigger::setTrigger(const QVariant& trigger) {
    if (last_ && *last_ == trigger) return;
    const bool first = !last_;
    last_ = trigger;
    emit triggerChanged();
    if (!first && !reduceMotion_) emit sweep();
}

void ShimmerTrigger::setReduceMotion(bool reduce) {
    if (reduce == reduceMotion_) return;
    reduceMotion_ = reduce;
    emit reduceMotionChanged();
}

}  // namespace kestrin::ui
