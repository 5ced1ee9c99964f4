#include "KestrinUI/Core/QtScheduler.h"

#include <QMetaObject>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

#include "Platform/Bundle/Bundle.h"

namespace kestrin::ui {
namespace {

constexpr std::chrono::milliseconds longestTimer{std::numeric_limits<int>::max()};

}  // namespace

QtScheduler::QtScheduler()
    : receiver_(std::make_unique<QObject>()),
      log_(std::make_shared<const platform::Logger>(logSubsystem(), "scheduler")) {}

QtScheduler::~QtScheduler() = default;

std::shared_ptr<Scheduler> QtScheduler::shared() {
    static const auto scheduler = std::make_shared<QtScheduler>();
    return scheduler;
}

std::string QtScheduler::logSubsystem() {
    return platform::Bundle::main().identifier().value_or("kestrin");
}

std::function<void()> QtScheduler::guarded(std::function<void()> work) const {
    return [log = log_, work = std::move(work)] {
        try {
            work();
        } catch (const std::exception& error) {
            log->fault("main-thread work failed: {}", error.what());
        } catch (...) {
            log->fault("main-thread work failed with an unknown exception");
        }
    };
}

void QtScheduler::post(std::function<void()> work) {
    QMetaObject::invokeMethod(receiver_.get(), guarded(std::move(work)), Qt::QueuedConnection);
}

std::chrono::system_clock::time_point QtScheduler::now() const {
    return std::chrono::system_clock::now();
}

void QtScheduler::schedule(Clock::duration delay, std::function<void()> work) {
    // Rounded up, so a delay never ends early; precise, as coarse timers may fire 5 % early.
    const auto milliseconds =
        std::max(std::chrono::ceil<std::chrono::milliseconds>(delay), std::chrono::milliseconds::zero());
    // Qt 6.4 narrows a timer's delay to int milliseconds (24.8 days), so that a longer one would
    // never fire or fire early: it runs as a chain of timers. The chain's timers belong to the
    // receiver, so none outlives this scheduler.
    const auto leg = std::min(milliseconds, longestTimer);
    std::function<void()> fire;
    if (milliseconds > leg) {
        fire = [this, rest = milliseconds - leg, work = std::move(work)]() mutable {
            schedule(rest, std::move(work));
        };
    } else {
        fire = guarded(std::move(work));
    }
    auto start = [receiver = receiver_.get(), leg, fire = std::move(fire)] {
        QTimer::singleShot(leg, Qt::PreciseTimer, receiver, fire);
    };
    // A timer belongs to the thread that starts it: start it on the main thread.
    if (QThread::currentThread() == receiver_->thread()) {
        start();
    } else {
        QMetaObject::invokeMethod(receiver_.get(), std::move(start), Qt::QueuedConnection);
    }
}

}  // namespace kestrin::ui
