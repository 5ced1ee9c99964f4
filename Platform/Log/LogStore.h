#pragma once
#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Log/LogEntry.h"

namespace platform {

// This run's log entries in memory, oldest first; when full, the oldest entry makes room.
// Safe to use from any thread.
class LogStore {
public:
    static constexpr std::size_t defaultCapacity = 5000;

    explicit LogStore(std::size_t capacity = defaultCapacity);

    // The store every Logger writes to.
    static LogStore& shared();

    // Keeps the entry, stamped with the current time, and answers that time. The stamp is taken
    // under the store's lock so that entries read back in time order.
    std::chrono::system_clock::time_point record(LogLevel level, std::string subsystem, std::string category,
                                                 std::string message);

    std::vector<LogEntry> entries() const;
    std::vector<LogEntry> entries(std::string_view subsystem) const;
    std::size_t capacity() const { return capacity_; }

private:
    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::deque<LogEntry> entries_;
};

}  // namespace platform
