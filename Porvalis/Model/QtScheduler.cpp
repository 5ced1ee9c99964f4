#include "Porvalis/Model/QtScheduler.h"

#include <QMetaObject>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace porvalis {

QtScheduler::QtScheduler() : receiver_(std::make_unique<QObject>()) {}

QtScheduler::~QtScheduler() = default;

void QtScheduler::post(std::function<void()> work) {
    QMetaObject::invokeMethod(receiver_.get(), std::move(work), Qt::QueuedConnection);
}

std::chrono::system_clock::time_point QtScheduler::now() const {
    return std::chrono::system_clock::now();
}

void QtScheduler::schedule(Clock::duration delay, std::function<void()> work) {
    // Rounded up, so a delay never ends early; precise, as coarse timers may fire 5 % early.
    const auto milliseconds =
        std::max(std::chrono::ceil<std::chrono::milliseconds>(delay), std::chrono::milliseconds::zero());
    auto start = [receiver = receiver_.get(), milliseconds, work = std::move(work)] {
        QTimer::singleShot(milliseconds, Qt::PreciseTimer, receiver, work);
    };
    // A timer belongs to the thread that starts it: start it on the main thread.
    if (QThread::currentThread() == receiver_->thread()) {
        start();
    } else {
        post(std::move(start));
    }
}

}  // namespace porvalis
