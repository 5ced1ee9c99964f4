/*
 * Runs two loops over state shared under one mutex: the timer's scans the awaited answers and
 * sleeps until the nearest bound, the teller's runs handed callbacks in the order they came. await
 * and hand each start their thread on first use and wake it once they have queued something.
 * Callbacks and passed() run with the mutex free, so they may call await or hand.
 */
#include "Platform/Workspace/AnswerTimer.h"

#include <algorithm>
#include <exception>
#include <string>
#include <system_error>
#include <utility>

#include "Platform/Bundle/Bundle.h"
#include "Platform/Log/Logger.h"

namespace platform {

AnswerTimer::~AnswerTimer() {
    stop();
    {
        const std::scoped_lock lock(mutex_);
        teller_.request_stop();
    }
    // Joined without the mutex, which tell() needs to take out what is still handed.
    if (teller_.joinable()) teller_.join();
}

bool AnswerTimer::await(std::shared_ptr<Answer> answer) {
    const std::scoped_lock lock(mutex_);
    if (!timer_.joinable()) {
        try {
            // The new thread waits for the mutex this call holds, so its first scan already finds
            // the answer.
            timer_ = std::jthread([this](std::stop_token stop) { keepTime(std::move(stop)); });
        } catch (const std::system_error&) {
            return false;
        }
    }
    awaited_.push_back(std::move(answer));
    ++changes_;
    woken_.notify_all();
    return true;
}

void AnswerTimer::hand(std::function<void()> telling) {
    {
        const std::scoped_lock lock(mutex_);
        bool started = teller_.joinable();
        if (!started) {
            try {
                teller_ = std::jthread([this](std::stop_token stop) { tell(std::move(stop)); });
                started = true;
            } catch (const std::system_error&) {
                // Told on this thread below.
            }
        }
        if (started) {
            handed_.push_back(std::move(telling));
            handing_.notify_all();
            return;
        }
    }
    tellHere(telling);
}

std::vector<std::shared_ptr<AnswerTimer::Answer>> AnswerTimer::stop() {
    timer_.request_stop();
    // Joined before locking, since keepTime() needs the mutex to leave its wait. Never call this
    // from passed(): the timer's thread would join itself.
    if (timer_.joinable()) timer_.join();
    const std::scoped_lock lock(mutex_);
    return std::exchange(awaited_, {});
}

void AnswerTimer::keepTime(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        std::optional<Clock::time_point> next;
        std::vector<std::shared_ptr<Answer>> over;
        std::erase_if(awaited_, [&](const auto& answer) {
            if (answer->told()) return true;
            const auto until = answer->due();
            if (!until) {
                over.push_back(answer);
                return true;
            }
            // Bounds 5 s and 3 s ahead leave `next` at 3 s.
            next = next ? std::min(*next, *until) : *until;
            return false;
        });
        if (!over.empty()) {
            lock.unlock();
            for (const auto& answer : over) answer->passed();
            over.clear();
            lock.lock();
            // Answers may have come while the mutex was free, so the list is scanned again before
            // any wait.
            continue;
        }
        // Read under the same lock as the scan: an answer added later moves the count and ends the
        // wait, even if its bound is nearer than `next`.
        const auto seen = changes_;
        const auto moved = [&] { return changes_ != seen; };
        if (next)
            woken_.wait_until(lock, stop, *next, moved);
        else
            woken_.wait(lock, stop, moved);
    }
}

void AnswerTimer::tell(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    for (;;) {
        handing_.wait(lock, stop, [&] { return !handed_.empty(); });
        // What was handed before the stop is still told.
        if (handed_.empty()) return;
        auto telling = std::move(handed_.front());
        handed_.pop_front();
        lock.unlock();
        tellHere(telling);
        // Destroys what the callback captured while the mutex is still free.
        telling = nullptr;
        lock.lock();
    }
}

void AnswerTimer::tellHere(const std::function<void()>& telling) {
    // An asker's failure is its own: the layer and the hub go on.
    try {
        telling();
    } catch (const std::exception& failure) {
        Logger(Bundle::main().identifier().value_or("platform"), "places")
            .fault("An answer to a read of a place threw: {}", failure.what());
    } catch (...) {
        Logger(Bundle::main().identifier().value_or("platform"), "places")
            .fault("An answer to a read of a place threw something other than an exception");
    }
}

}  // namespace platform
