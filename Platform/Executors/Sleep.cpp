#include "Platform/Executors/Sleep.h"

#include <condition_variable>
#include <mutex>

namespace platform {

bool sleepFor(std::chrono::steady_clock::duration duration, std::stop_token stop) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // Nothing notifies `wake` but the stop request, so the wait ends at the deadline or on stop.
    wake.wait_until(lock, stop, deadline, [] { return false; });
    return !stop.stop_requested();
}

}  // namespace platform
