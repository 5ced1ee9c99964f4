/*
 * Queues work under a mutex and runs it in order with the mutex released, so work may enqueue
 * more. Either the queue's own thread runs it, or whoever calls drain.
 */
#include "Platform/Executors/SerialQueue.h"

namespace platform {

SerialQueue::SerialQueue(Runs runs) : runs_(runs) {
    if (runs_ == Runs::onOwnThread)
        thread_ = std::jthread([this](std::stop_token stop) { runOwnThread(stop); });
}

SerialQueue::~SerialQueue() {
    // The worker leaves only once the queue is empty, so work already queued still runs before
    // join returns.
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
}

void SerialQueue::enqueue(std::function<void()> work) {
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    // The worker and drain may both wait on this variable, for opposite conditions.
    changed_.notify_all();
}

Executor SerialQueue::executor() {
    // Holds a bare pointer: the queue must outlive the executor.
    return [this](std::function<void()> work) { enqueue(std::move(work)); };
}

std::size_t SerialQueue::drain() {
    std::unique_lock lock(mutex_);
    if (runs_ == Runs::onOwnThread) {
        // Work on the queue's own thread must not call this, as running_ stays true until that
        // work returns.
        changed_.wait(lock, [this] { return queue_.empty() && !running_; });
        return 0;
    }
    std::size_t ran = 0;
    while (!queue_.empty()) {
        auto work = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        work();
        ++ran;
        lock.lock();
    }
    return ran;
}

void SerialQueue::runOwnThread(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, stop, [this] { return !queue_.empty(); });
        if (queue_.empty()) return;  // stop requested and nothing left to run
        auto work = std::move(queue_.front());
        queue_.pop_front();
        // Keeps drain waiting while the last piece, already out of the queue, still runs.
        running_ = true;
        lock.unlock();
        work();
        lock.lock();
        running_ = false;
        changed_.notify_all();
    }
}

}  // namespace platform
