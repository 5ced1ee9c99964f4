#pragma once
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <utility>

namespace support {

// Work that hangs until release(), as a read on a mount whose server went away, counting how often
// it started. The work shares this object's state, so it may outlive it; the destructor releases it.
class HangingWork {
public:
    HangingWork() = default;
    ~HangingWork() { release(); }
    HangingWork(const HangingWork&) = delete;
    HangingWork& operator=(const HangingWork&) = delete;

    // Counts its start, waits for release(), then gives 1.
    std::function<int()> work() const {
        return [state = state_] {
            ++state->started;
            state->released.wait();
            return 1;
        };
    }
    void release() {
        if (!std::exchange(released_, true)) state_->release.set_value();
    }
    int started() const { return state_->started; }

private:
    struct State {
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        std::atomic<int> started = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    bool released_ = false;
};

}  // namespace support
