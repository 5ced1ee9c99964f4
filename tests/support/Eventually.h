#pragma once
#include <chrono>
#include <functional>
#include <thread>

namespace support {

// Whether `condition` holds within a generous limit, checked every millisecond. For states a test
// cannot be told about by an event; the limit only bounds a failing test.
inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::steady_clock::duration limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace support
