#pragma once
#include <chrono>
#include <optional>

namespace porvalis {

// The throttle of update checks: an unforced check runs only when its interval has passed since
// the last check that ran. Not stored between runs, so the first check after launch always runs.
struct ProbeSchedule {
    using Clock = std::chrono::system_clock;

    // After a catalog load.
    static constexpr std::chrono::seconds checkInterval{3600};
    // When a window becomes key while checking on opening is on.
    static constexpr std::chrono::seconds activationInterval{900};
    // The period of the model's repeating check.
    static constexpr std::chrono::seconds timerInterval{10800};

    std::optional<Clock::time_point> last;  // the last check allowed to run

    // Whether a check may run at `now`; when it may, `now` becomes `last`. A clock set back
    // holds unforced checks until the interval past `last` is reached again.
    bool shouldProbe(Clock::time_point now, std::chrono::seconds interval, bool force);

    friend bool operator==(const ProbeSchedule&, const ProbeSchedule&) = default;
};

}  // namespace porvalis
