#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <stop_token>

namespace porvalis {

// A counting limit with a first-in-first-out queue of waiters. A wait ends early, without a slot,
// when its stop token is requested; a slot that comes free goes straight to the oldest waiter.
class Gate {
public:
    explicit Gate(int slots);
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    // True when the caller now holds a slot and must release it once; false when `stop` was
    // requested before a slot came to it. A slot handed over in the same moment as the stop
    // request is still true: callers that care test their token again.
    bool acquire(std::stop_token stop);
    void release();

    int free() const;
    std::size_t waiting() const;

private:
    struct Waiter {
        bool served = false;
    };

    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    int free_;
    std::deque<Waiter*> waiting_;
};

}  // namespace porvalis
