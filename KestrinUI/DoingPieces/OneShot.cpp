#include "KestrinUI/DoingPieces/OneShot.h"

#include <cmath>
#include <utility>

namespace kestrin::ui {

OneShot::OneShot() {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        // `fire` may arm the clock again; it runs from a copy.
        const auto fire = std::exchange(fire_, nullptr);
        if (fire) fire();
    });
}

void OneShot::schedule(double seconds, std::function<void()> fire) {
    fire_ = std::move(fire);
    timer_.start(static_cast<int>(std::lround(seconds * 1000)));
}

void OneShot::cancel() {
    timer_.stop();
    fire_ = nullptr;
}

}  // namespace kestrin::ui
