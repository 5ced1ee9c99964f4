#include "PorvalisCore/Installer/Gate.h"

#include <algorithm>

namespace porvalis {

Gate::Gate(int slots) : free_(std::max(slots, 0)) {}

bool Gate::acquire(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    if (stop.stop_requested()) return false;
    if (free_ > 0) {
        --free_;
        return true;
    }
    Waiter self;
    waiting_.push_back(&self);
    // Wakes on a release that served us or on the stop request, whichever comes first under the
    // lock; a refused waiter leaves the queue in the same step, so the others keep their order.
    if (wake_.wait(lock, stop, [&] { return self.served; })) return true;
    waiting_.erase(std::find(waiting_.begin(), waiting_.end(), &self));
    return false;
}

void Gate::release() {
    std::lock_guard lock(mutex_);
    if (waiting_.empty()) {
        ++free_;
        return;
    }
    waiting_.front()->served = true;
    waiting_.pop_front();
    wake_.notify_all();
}

int Gate::free() const {
    std::lock_guard lock(mutex_);
    return free_;
}

std::size_t Gate::waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

}  // namespace porvalis
