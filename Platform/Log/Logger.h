#pragma once
#include <fmt/format.h>

#include <string>
#include <utility>

#include "Platform/Log/LogLevel.h"

namespace platform {

// A handle on the system log for one subsystem (the application's identifier) and category (one
// component). Each message goes to LogStore::shared(), where this run's entries of every level
// can be read back, and, from info up, to stderr and to the systemd journal when it runs.
// Messages are formatted fmt-style: log.info("{} installed at {}", name, path).
class Logger {
public:
    Logger(std::string subsystem, std::string category);

    template <typename... Args>
    void debug(fmt::format_string<Args...> format, Args&&... args) const {
        log(LogLevel::debug, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    void info(fmt::format_string<Args...> format, Args&&... args) const {
        log(LogLevel::info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    void notice(fmt::format_string<Args...> format, Args&&... args) const {
        log(LogLevel::notice, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    void error(fmt::format_string<Args...> format, Args&&... args) const {
        log(LogLevel::error, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    void fault(fmt::format_string<Args...> format, Args&&... args) const {
        log(LogLevel::fault, fmt::format(format, std::forward<Args>(args)...));
    }

    void log(LogLevel level, std::string message) const;

    const std::string& subsystem() const { return subsystem_; }
    const std::string& category() const { return category_; }

private:
    std::string subsystem_;
    std::string category_;
};

}  // namespace platform
