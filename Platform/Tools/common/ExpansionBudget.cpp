/*
 * Takes bytes from a count that threads share without a lock, so spends made at once cannot
 * together overdraw it.
 */
#include "Platform/Tools/common/ExpansionBudget.h"

#include <stdexcept>

namespace platform::tools {

void ExpansionBudget::spend(std::size_t bytes, const std::string& name) {
    auto left = left_.load(std::memory_order_relaxed);
    do {
        // A failed exchange reloads `left`, so each retry is checked against the newest count.
        if (bytes > left) throw std::runtime_error("the archive expands to more than its limit at " + name);
    } while (!left_.compare_exchange_weak(left, left - bytes, std::memory_order_relaxed));
}

}  // namespace platform::tools
