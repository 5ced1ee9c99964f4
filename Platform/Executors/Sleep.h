#pragma once
#include <chrono>
#include <stop_token>

namespace platform {

// Waits `duration` on the steady clock. Answers false, at once, when `stop` is requested before
// or during the wait; true when the whole duration passed.
bool sleepFor(std::chrono::steady_clock::duration duration, std::stop_token stop);

}  // namespace platform
