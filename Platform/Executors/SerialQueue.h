#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "Platform/Executors/Executor.h"

namespace platform {

// Work run one piece at a time in the order it was queued: on a thread of the queue's own, or,
// for tests that step through a loop, on whichever thread calls drain().
class SerialQueue {
public:
    enum class Runs { onDemand, onOwnThread };

    explicit SerialQueue(Runs runs = Runs::onDemand);
    // On its own thread, runs what is still queued before the thread stops; on demand, work that
    // was never drained is dropped.
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void enqueue(std::function<void()> work);
    // Queues onto this queue; the queue must outlive every copy.
    Executor executor();

    // Returns when everything queued so far, and whatever that work queued in turn, has run. On
    // demand it runs the work on the calling thread and answers how many pieces ran; on its own
    // thread it waits (never call it from the queue's own work) and answers 0.
    std::size_t drain();

private:
    void runOwnThread(std::stop_token stop);

    const Runs runs_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<std::function<void()>> queue_;
    bool running_ = false;
    std::jthread thread_;
};

}  // namespace platform
