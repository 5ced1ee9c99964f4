/*
 * Turns elapsed animation time into a progress value that moves in whole frames of 1/30 s. The
 * inner clock calls tick(), which drops calls within the current frame and otherwise takes the
 * value from progressAt(), which depends only on its arguments. Starting and stopping both bring
 * progress back to its beginning.
 */
#include "KestrinUI/Animated/SteppedLoop.h"

#include <cmath>

namespace kestrin::ui {
namespace {

qint64 frameOf(qint64 elapsedMs) {
    return elapsedMs * SteppedLoop::framesPerSecond / 1000;
}

}  // namespace

qreal SteppedLoop::progressAt(qint64 elapsedMs, int durationMs, bool autoreverses,
                              const QEasingCurve& easing) {
    if (durationMs <= 0 || elapsedMs <= 0) return easing.valueForProgress(0);
    // Snaps to the frame's start: 50 ms lies in frame 1, so it counts as 33.3 ms.
    const double at = static_cast<double>(frameOf(elapsedMs)) * 1000 / framesPerSecond;
    const double cycle = autoreverses ? 2.0 * durationMs : durationMs;
    double linear = std::fmod(at, cycle) / durationMs;
    // The way back: with a duration of 1000 ms, 1500 ms gives 1.5, mirrored to 0.5.
    if (linear > 1) linear = 2 - linear;
    return easing.valueForProgress(linear);
}

SteppedLoop::SteppedLoop(QObject* parent) : QObject(parent) {
    connect(&clock_, &QAbstractAnimation::stateChanged, this, &SteppedLoop::runningChanged);
}

void SteppedLoop::setDuration(int ms) {
    if (ms == duration_) return;
    duration_ = ms;
    emit shapeChanged();
}

void SteppedLoop::setAutoreverses(bool autoreverses) {
    if (autoreverses == autoreverses_) return;
    autoreverses_ = autoreverses;
    emit shapeChanged();
}

void SteppedLoop::setEasing(const QEasingCurve& easing) {
    if (easing == easing_) return;
    easing_ = easing;
    emit shapeChanged();
}

void SteppedLoop::start() {
    clock_.stop();
    // No frame is -1, so tick(0) is not dropped as a repeat.
    frame_ = -1;
    tick(0);
    clock_.start();
}

void SteppedLoop::stop() {
    clock_.stop();
    frame_ = -1;
    setProgress(progressAt(0, duration_, autoreverses_, easing_));
}

void SteppedLoop::tick(int elapsedMs) {
    const auto frame = frameOf(elapsedMs);
    if (frame == frame_) return;
    frame_ = frame;
    setProgress(progressAt(elapsedMs, duration_, autoreverses_, easing_));
}

void SteppedLoop::setProgress(qreal progress) {
    if (progress == progress_) return;
    progress_ = progress;
    emit progressChanged();
}

}  // namespace kestrin::ui
