/*
 * Sends a message to the in-memory LogStore and, from info upwards, to one spdlog logger shared by
 * the process, which writes to standard error and to the systemd journal where its socket exists.
 * log() records first and prints with the time record() returned, so both carry the same stamp.
 */
#include "Platform/Log/Logger.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/sinks/systemd_sink.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <vector>

#include "Platform/Log/LogStore.h"

namespace platform {
namespace {

constexpr const char* journalSocket = "/run/systemd/journal/socket";

// spdlog has no notice level; notice goes out as info rather than overstating it as a warning.
spdlog::level::level_enum outputLevel(LogLevel level) {
    switch (level) {
        case LogLevel::debug:
            return spdlog::level::debug;
        case LogLevel::info:
            return spdlog::level::info;
        case LogLevel::notice:
            return spdlog::level::info;
        case LogLevel::error:
            return spdlog::level::err;
        case LogLevel::fault:
            return spdlog::level::critical;
    }
    return spdlog::level::info;
}

// Debug entries stay in memory only, as the unified log keeps them.
spdlog::logger& output() {
    // Built once at the first message, which the language makes safe between threads. A journal
    // socket that appears later is not picked up.
    static const std::shared_ptr<spdlog::logger> logger = [] {
        const std::string name = program_invocation_short_name;
        auto console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        console->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
        std::vector<spdlog::sink_ptr> sinks{console};
        std::error_code error;
        // With the error code passed, a socket that cannot be examined counts as absent instead of
        // throwing.
        if (std::filesystem::is_socket(journalSocket, error))
            sinks.push_back(std::make_shared<spdlog::sinks::systemd_sink_mt>(name));
        auto result = std::make_shared<spdlog::logger>(name, sinks.begin(), sinks.end());
        result->set_level(spdlog::level::info);
        // Equal to the lowest level let through, so each printed line is flushed at once.
        result->flush_on(spdlog::level::info);
        return result;
    }();
    return *logger;
}

}  // namespace

Logger::Logger(std::string subsystem, std::string category)
    : subsystem_(std::move(subsystem)), category_(std::move(category)) {}

void Logger::log(LogLevel level, std::string message) const {
    const auto lineLevel = outputLevel(level);
    auto& out = output();
    // Debug messages end here and skip the cost of formatting a line.
    if (!out.should_log(lineLevel)) {
        LogStore::shared().record(level, subsystem_, category_, std::move(message));
        return;
    }
    // Formatted before the record call, which moves the message away.
    const auto line = fmt::format("[{}:{}] {}", subsystem_, category_, message);
    const auto time = LogStore::shared().record(level, subsystem_, category_, std::move(message));
    out.log(time, spdlog::source_loc{}, lineLevel, line);
}

}  // namespace platform
