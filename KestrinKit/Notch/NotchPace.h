#pragma once
#include <chrono>
#include <cstdint>
#include <optional>

namespace kestrin {

// Keeps a notch panel from flickering: the shown item changes at most once a window, and of the
// items that asked in the meantime only the latest is shown when the window has passed.
class NotchPace {
public:
    using Clock = std::chrono::system_clock;
    static constexpr std::chrono::seconds window{1};

    // The item to show now, or none: already showing, or held back as pending.
    std::optional<std::int64_t> request(std::int64_t item, Clock::time_point now);
    // The pending item once it may be shown, or none.
    std::optional<std::int64_t> due(Clock::time_point now);
    // When to call due() again: a window after the last change, while an item is pending.
    std::optional<Clock::time_point> nextCheck() const;
    void reset();

    std::optional<std::int64_t> shown() const { return shown_; }
    std::optional<Clock::time_point> at() const { return at_; }
    std::optional<std::int64_t> pending() const { return pending_; }

private:
    bool withinWindow(Clock::time_point now) const;
    std::int64_t show(std::int64_t item, Clock::time_point now);

    std::optional<std::int64_t> shown_;
    std::optional<Clock::time_point> at_;
    std::optional<std::int64_t> pending_;
};

}  // namespace kestrin
