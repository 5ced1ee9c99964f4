/*
 * Limits how often the shown item changes. request() shows an item or parks it as pending; the
 * caller then asks due() at the time nextCheck() names. Both end in show(), which restarts the
 * window and empties the pending slot.
 */
#include "KestrinKit/Notch/NotchPace.h"

namespace kestrin {

std::optional<std::int64_t> NotchPace::request(std::int64_t item, Clock::time_point now) {
    if (shown_ == item) {
        // Asking for the item already shown withdraws whatever was waiting.
        pending_.reset();
        return std::nullopt;
    }
    if (withinWindow(now)) {
        pending_ = item;
        return std::nullopt;
    }
    return show(item, now);
}

std::optional<std::int64_t> NotchPace::due(Clock::time_point now) {
    if (!pending_) return std::nullopt;
    if (shown_ == pending_) {
        pending_.reset();
        return std::nullopt;
    }
    if (withinWindow(now)) return std::nullopt;
    return show(*pending_, now);
}

std::optional<NotchPace::Clock::time_point> NotchPace::nextCheck() const {
    if (!pending_ || !at_) return std::nullopt;
    return *at_ + window;
}

void NotchPace::reset() {
    *this = NotchPace{};
}

bool NotchPace::withinWindow(Clock::time_point now) const {
    // Before the first show at_ is empty, so the first request passes at once.
    return at_ && now - *at_ < window;
}

std::int64_t NotchPace::show(std::int64_t item, Clock::time_point now) {
    shown_ = item;
    at_ = now;
    pending_.reset();
    return item;
}

}  // namespace kestrin
