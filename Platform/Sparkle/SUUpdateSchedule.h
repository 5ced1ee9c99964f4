#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Bundle/Bundle.h"
#include "Platform/Defaults/Defaults.h"

namespace platform {

// When an updater checks by itself: whether it may (the user's answer in the host's defaults,
// else the host's SUEnableAutomaticChecks), how often (SUScheduledCheckInterval in seconds, 86,400
// unless given, never below 3,600 nor above a year), and when it last checked (SULastCheckTime in
// the host's defaults, so a restart does not check again early). The host's defaults domain is its
// identifier. Reads and writes go to the defaults at once; a write that fails is logged and
// the value counts as unset, except that the last check of this run is also kept in memory, so a
// check whose time cannot be kept is not due again at once, over and over.
class SUUpdateSchedule {
public:
    using Time = std::chrono::system_clock::time_point;

    static constexpr std::chrono::seconds defaultInterval{86'400};
    static constexpr std::chrono::seconds minimumInterval{3'600};
    static constexpr std::chrono::seconds maximumInterval{365 * 86'400};

    SUUpdateSchedule(const Bundle& host, std::shared_ptr<Defaults> defaults);

    // None while neither the user nor the host has said.
    std::optional<bool> automaticChecks() const;
    void setAutomaticChecks(bool on);
    // The host's SUAutomaticallyUpdate: a found update downloads and installs without asking.
    bool automaticallyUpdates() const;
    std::chrono::seconds interval() const;

    // The later of this run's check and the one the defaults keep; none when neither holds a date
    // from 1970 on. A time after `now` (the clock was once ahead, or the value is nonsense) is
    // replaced by `now`, in the defaults too: kept, it would count as now at every launch, and a
    // host that never runs a whole interval at a stretch would never be due.
    std::optional<Time> lastCheck(Time now);
    void setLastCheck(Time when);
    // How long after `now` the next check is due, at least `floor`; a due time already passed is
    // `floor`, and the check that follows moves the last check on.
    std::chrono::milliseconds untilDue(Time now, std::chrono::milliseconds floor);

    // Marks this launch in the defaults; true when an earlier launch had marked one.
    bool markLaunch();

private:
    std::string domain_;
    std::optional<bool> declared_;
    std::chrono::seconds interval_;
    std::optional<Time> checked_;
    std::shared_ptr<Defaults> defaults_;
};

}  // namespace platform
