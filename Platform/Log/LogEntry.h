#pragma once
#include <chrono>
#include <string>

#include "Platform/Log/LogLevel.h"

namespace platform {

// One logged message as it is read back from this run's log.
struct LogEntry {
    std::chrono::system_clock::time_point time;
    LogLevel level = LogLevel::info;
    std::string subsystem;
    std::string category;
    std::string message;

    friend bool operator==(const LogEntry&, const LogEntry&) = default;
};

}  // namespace platform
