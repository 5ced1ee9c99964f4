#include "KestrinUI/Animated/BreathRule.h"

namespace kestrin::ui {

void BreathRule::setPlay(int play) {
    if (play == play_) return;
    play_ = play;
    emit playChanged();
    update();
}

void BreathRule::setStopsAfter(const QVariant& seconds) {
    stopsAfter_ = seconds;
    if (view_) view_->setStopsAfter(seconds);
    emit stopsAfterChanged();
}

void BreathRule::setView(LoopLayerView* view) {
    if (view == view_) return;
    view_ = view;
    // A view made anew has no loop: the value last played starts again there.
    played_.reset();
    emit viewChanged();
    update();
}

void BreathRule::setAnimation(QObject* animation) {
    if (animation == animation_) return;
    animation_ = animation;
    emit viewChanged();
    update();
}

void BreathRule::componentComplete() {
    complete_ = true;
    update();
}

void BreathRule::update() {
    if (!complete_ || !view_ || !animation_ || !starts(played_, play_)) return;
    played_ = play_;
    // The limit is read when the loop is put on.
    view_->setStopsAfter(stopsAfter_);
    view_->setLoop(animation_);
    emit started();
}

}  // namespace kestrin::ui
