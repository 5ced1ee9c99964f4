#include "KestrinKit/Concurrency/Deadline.h"

namespace kestrin::Deadline {

struct Pool::Queue {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::function<void()>> operations;
    bool closed = false;

    // Each worker holds the queue, so it outlives the pool while work still runs.
    static void work(const std::shared_ptr<Queue>& queue) {
        for (;;) {
            std::function<void()> operation;
            {
                std::unique_lock guard(queue->lock);
                queue->changed.wait(guard, [&] { return queue->closed || !queue->operations.empty(); });
                if (queue->closed) return;
                operation = std::move(queue->operations.front());
                queue->operations.pop_front();
            }
            operation();
        }
    }
};

Pool::Pool(int maxConcurrent) : queue(std::make_shared<Queue>()) {
    for (int i = 0; i < maxConcurrent; ++i) std::thread([q = queue] { Queue::work(q); }).detach();
}

Pool::~Pool() {
    {
        const std::lock_guard guard(queue->lock);
        queue->closed = true;
        queue->operations.clear();
    }
    queue->changed.notify_all();
}

void Pool::add(std::function<void()> operation) {
    {
        const std::lock_guard guard(queue->lock);
        queue->operations.push_back(std::move(operation));
    }
    queue->changed.notify_one();
}

}  // namespace kestrin::Deadline
