/*
 * Turns the lines read from a descriptor into a count and a state under one lock, and wakes the
 * threads that wait on them. One thread runs `follow`, which publishes through `set`; others block
 * in `after` or `whole` until the state or count lets them go on.
 */
#include "Platform/Tools/common/GrowingArchive.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::tools {

void GrowingArchive::follow(int fd) {
    // Holds a line cut by the end of a read: "12" and then "0\n" count as 120, not 12.
    std::string pending;
    char buffer[4096];
    for (;;) {
        const auto got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // End of input before "end" counts as broken, as a read error does.
        if (got <= 0) return set(final_, State::broken);
        pending.append(buffer, static_cast<std::size_t>(got));
        for (auto newline = pending.find('\n'); newline != std::string::npos; newline = pending.find('\n')) {
            const std::string_view line(pending.data(), newline);
            std::int64_t count = -1;
            if (line == "end") return set(final_, State::whole);
            const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), count);
            // A count that shrinks would make bytes already read final twice over.
            if (error != std::errc() || end != line.data() + line.size() || count < final_)
                return set(final_, State::broken);
            set(count, State::growing);
            pending.erase(0, newline + 1);
        }
    }
}

std::int64_t GrowingArchive::after(std::int64_t position) const {
    std::unique_lock guard(lock_);
    // With position 100, a count of 100 keeps waiting while growing and 101 ends the wait; a
    // broken state throws even when more bytes are final.
    changed_.wait(guard, [&] { return state_ != State::growing || final_ > position; });
    if (state_ == State::broken) throw std::runtime_error("the archive ended before it was whole");
    return final_;
}

std::optional<std::int64_t> GrowingArchive::whole(std::stop_token stop) const {
    std::unique_lock guard(lock_);
    if (!changed_.wait(guard, stop, [&] { return state_ != State::growing; })) return std::nullopt;
    if (state_ == State::broken) throw std::runtime_error("the archive ended before it was whole");
    return final_;
}

void GrowingArchive::set(std::int64_t final, State state) {
    {
        // Count and state change under one lock, so a waiter never sees a new state with an old
        // count.
        std::lock_guard guard(lock_);
        final_ = final;
        state_ = state;
    }
    changed_.notify_all();
}

}  // namespace platform::tools
