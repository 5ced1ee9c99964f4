/*
 * Works out when the next automatic check is due from the host's interval, the defaults and this
 * run's own last check. The constructor reads the host's info once, while the user's answers and
 * the kept time are asked of the defaults at every call. untilDue builds on lastCheck, which
 * writes through setLastCheck when it meets a time ahead of the clock, so merely asking can change
 * both the defaults and the object.
 */
#include "Platform/Sparkle/SUUpdateSchedule.h"

#include <time.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <system_error>

#include "Platform/Log/Logger.h"

namespace platform {
namespace {

const std::string enableKey = "SUEnableAutomaticChecks";
const std::string lastCheckKey = "SULastCheckTime";
const std::string launchedKey = "SUHasLaunchedBefore";

// ISO 8601 in UTC, to the second, as the defaults keep dates.
std::string isoText(SUUpdateSchedule::Time when) {
    const auto seconds = std::chrono::system_clock::to_time_t(when);
    tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    // A four-digit year gives 20 characters and the terminator, which fits the 32.
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// Seconds since 1970; none for text that is no such date. Seconds, so that a date of any distance
// is compared with the clock before it becomes the clock's nanoseconds, which it could overflow.
std::optional<std::time_t> isoSeconds(const std::string& text) {
    tm parts{};
    const char* end = strptime(text.c_str(), "%Y-%m-%dT%H:%M:%SZ", &parts);
    // A null end means the text did not match; leftover characters after the "Z" are refused too.
    if (!end || *end != '\0') return std::nullopt;
    const auto seconds = timegm(&parts);
    // timegm gives -1 on failure, so this one test drops failures along with dates before 1970.
    if (seconds < 0) return std::nullopt;
    return seconds;
}

}  // namespace

SUUpdateSchedule::SUUpdateSchedule(const Bundle& host, std::shared_ptr<Defaults> defaults)
    : domain_(host.identifier().value_or("")), interval_(defaultInterval), defaults_(std::move(defaults)) {
    if (const auto* value = host.info().find(enableKey); value && value->boolean())
        declared_ = *value->boolean();
    if (const auto* value = host.info().find("SUScheduledCheckInterval")) {
        // Stays empty for a value of another kind and for text stoll refuses as no number or out
        // of range (both are logic_errors); the default interval then stands.
        std::optional<std::int64_t> seconds;
        if (value->integer()) seconds = *value->integer();
        if (value->string()) {
            try {
                seconds = std::stoll(*value->string());
            } catch (const std::logic_error&) {
            }
        }
        // 600 becomes 3,600, while 7,200 stays as it is.
        if (seconds) interval_ = std::clamp(std::chrono::seconds(*seconds), minimumInterval, maximumInterval);
    }
}

std::optional<bool> SUUpdateSchedule::automaticChecks() const {
    if (const auto answer = defaults_->boolean(domain_, enableKey)) return answer;
    return declared_;
}

bool SUUpdateSchedule::automaticallyUpdates() const {
    return defaults_->boolean(domain_, "SUAutomaticallyUpdate").value_or(false);
}

std::chrono::seconds SUUpdateSchedule::interval() const {
    return interval_;
}

std::optional<SUUpdateSchedule::Time> SUUpdateSchedule::lastCheck(Time now) {
    const auto text = defaults_->string(domain_, lastCheckKey);
    const auto seconds = text ? isoSeconds(*text) : std::nullopt;
    if ((seconds && *seconds > std::chrono::system_clock::to_time_t(now)) || (checked_ && *checked_ > now)) {
        setLastCheck(now);
        return now;
    }
    // The kept text has lost its fraction of a second: after a check at 12:00:00.7 it reads
    // 12:00:00, and the time in memory wins.
    auto last = checked_;
    if (seconds) {
        const auto kept = std::chrono::system_clock::from_time_t(*seconds);
        last = std::max(last.value_or(kept), kept);
    }
    return last;
}

std::chrono::milliseconds SUUpdateSchedule::untilDue(Time now, std::chrono::milliseconds floor) {
    const auto last = lastCheck(now);
    // Checked 1,000 s ago with an interval of 3,600 s, 2,600,000 ms remain. Rounding up keeps the
    // wait from ending just before the due time.
    const auto due = last ? *last + interval_ : now;
    return std::max(floor, std::chrono::ceil<std::chrono::milliseconds>(due - now));
}

namespace {

void store(Defaults& defaults, const std::string& domain, const std::string& key, nlohmann::json value) {
    try {
        defaults.set(domain, key, std::move(value));
    } catch (const std::system_error& error) {
        Logger(domain, "update").error("Could not keep {} in the defaults: {}", key, error.what());
    }
}

}  // namespace

void SUUpdateSchedule::setAutomaticChecks(bool on) {
    store(*defaults_, domain_, enableKey, on);
}

void SUUpdateSchedule::setLastCheck(Time when) {
    checked_ = when;
    store(*defaults_, domain_, lastCheckKey, isoText(when));
}

bool SUUpdateSchedule::markLaunch() {
    // Read before the write, or a first launch would find its own mark.
    const bool before = defaults_->boolean(domain_, launchedKey).value_or(false);
    if (!before) store(*defaults_, domain_, launchedKey, true);
    return before;
}

}  // namespace platform
