/*
 * Holds log entries in a bounded queue behind one mutex; readers get copies made under the lock,
 * which stay as they are when record() later drops old entries.
 */
#include "Platform/Log/LogStore.h"

namespace platform {

LogStore::LogStore(std::size_t capacity) : capacity_(capacity) {}

LogStore& LogStore::shared() {
    static LogStore store;
    return store;
}

std::chrono::system_clock::time_point LogStore::record(LogLevel level, std::string subsystem,
                                                       std::string category, std::string message) {
    const std::lock_guard lock(mutex_);
    const auto now = std::chrono::system_clock::now();
    // Without this, a capacity of 0 would equal the size of the empty queue and pop_front would
    // run on nothing.
    if (capacity_ == 0) return now;
    if (entries_.size() == capacity_) entries_.pop_front();
    entries_.push_back({now, level, std::move(subsystem), std::move(category), std::move(message)});
    return now;
}

std::vector<LogEntry> LogStore::entries() const {
    const std::lock_guard lock(mutex_);
    return {entries_.begin(), entries_.end()};
}

std::vector<LogEntry> LogStore::entries(std::string_view subsystem) const {
    const std::lock_guard lock(mutex_);
    std::vector<LogEntry> result;
    for (const auto& entry : entries_)
        if (entry.subsystem == subsystem) result.push_back(entry);
    return result;
}

}  // namespace platform
