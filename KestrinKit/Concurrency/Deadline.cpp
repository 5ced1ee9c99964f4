/*
 * Runs queued operations on a fixed set of threads, with the queue and the closed flag shared
 * under one lock.
 */
#include "KestrinKit/Concurrency/Deadline.h"

#include <algorithm>

namespace kestrin::Deadline {

Pool::Pool(int maxConcurrent) {
    // A negative count would turn into a huge size here; as 0 it reserves nothing, and the loop
    // starts no worker.
    workers.reserve(static_cast<std::size_t>(std::max(maxConcurrent, 0)));
    for (int i = 0; i < maxConcurrent; ++i) workers.emplace_back([this] { work(); });
}

Pool::~Pool() {
    {
        const std::lock_guard guard(lock);
        closed = true;
        operations.clear();
    }
    changed.notify_all();
    for (auto& worker : workers) worker.join();
}

void Pool::add(std::function<void()> operation) {
    {
        const std::lock_guard guard(lock);
        operations.push_back(std::move(operation));
    }
    changed.notify_one();
}

void Pool::work() {
    for (;;) {
        std::function<void()> operation;
        {
            std::unique_lock guard(lock);
            changed.wait(guard, [&] { return closed || !operations.empty(); });
            if (closed) return;
            operation = std::move(operations.front());
            operations.pop_front();
        }
        // Runs without the lock, so other workers can take operations and add can queue more
        // meanwhile.
        operation();
    }
}

}  // namespace kestrin::Deadline
