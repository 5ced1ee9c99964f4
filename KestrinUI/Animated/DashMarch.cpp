/*
 * Turns a line's ends, width and speed into what a dashed stroke and its looping animation need.
 * Geometry setters only store and notify, while changes of speed, view or animation go through
 * update, which compares the wanted speed with running_ and acts on the answer of step. Nothing is
 * started until the component is complete and both view and animation are set.
 */
#include "KestrinUI/Animated/DashMarch.h"

#include <cmath>

namespace kestrin::ui {
namespace {

qreal positive(qreal lineWidth) {
    return lineWidth > 0 ? lineWidth : 1;
}

}  // namespace

DashMarch::Step DashMarch::step(std::optional<double> running, double cyclesPerSecond) {
    if (cyclesPerSecond <= 0) return running ? Step::still : Step::keep;
    // An empty running never equals a speed, so a still march with a positive speed restarts. From
    // 2 to 2 keeps, from 2 to 3 restarts, from 2 to 0 goes still.
    return running == cyclesPerSecond ? Step::keep : Step::restart;
}

QLineF DashMarch::line(QPointF from, QPointF to, QSizeF size) {
    return {from.x() * size.width(), from.y() * size.height(), to.x() * size.width(), to.y() * size.height()};
}

QList<qreal> DashMarch::pattern(qreal lineWidth) {
    // A width of 2 gives 1.5 and 5.5, with a period of 7.
    return {drawn / positive(lineWidth), open / positive(lineWidth)};
}

qreal DashMarch::period() const {
    return (drawn + open) / positive(lineWidth_);
}

int DashMarch::periodMs() const {
    // Follows the speed in running_, not the one asked for: 2 cycles a second give 500 ms.
    return running_ ? static_cast<int>(std::lround(1000 / *running_)) : 0;
}

void DashMarch::setFrom(QPointF from) {
    from_ = from;
    emit geometryChanged();
}

void DashMarch::setTo(QPointF to) {
    to_ = to;
    emit geometryChanged();
}

void DashMarch::setSize(QSizeF size) {
    size_ = size;
    emit geometryChanged();
}

void DashMarch::setLineWidth(qreal width) {
    lineWidth_ = width;
    emit geometryChanged();
}

void DashMarch::setCyclesPerSecond(double cycles) {
    cyclesPerSecond_ = cycles;
    update();
}

void DashMarch::setView(LoopLayerView* view) {
    view_ = view;
    // Without this an unchanged speed would answer keep, and the new view would never get its
    // loop.
    running_.reset();
    update();
}

void DashMarch::setAnimation(QObject* animation) {
    animation_ = animation;
    running_.reset();
    update();
}

void DashMarch::componentComplete() {
    complete_ = true;
    update();
}

void DashMarch::update() {
    if (!complete_ || !view_ || !animation_) {
        emit marchChanged();
        return;
    }
    switch (step(running_, cyclesPerSecond_)) {
        case Step::keep:
            break;
        case Step::restart:
            running_ = cyclesPerSecond_;
            // The period first, so the animation's duration is the new one when it starts.
            emit marchChanged();
            view_->setLoop(animation_);
            break;
        case Step::still:
            // Cleared before the signal, so that its readers see a period of 0.
            running_.reset();
            emit marchChanged();
            view_->setLoop(nullptr);
            break;
    }
}

}  // namespace kestrin::ui
