#pragma once
#include <variant>

#include "PorvalisCore/Cards/UpdateStatus.h"

namespace porvalis {

// The answer to one probe of one installed app's update feed.
struct ProbeResult {
    // A newer version is offered; the status is `available` with its display text.
    struct Found {
        UpdateStatus status;
        friend bool operator==(const Found&, const Found&) = default;
    };
    // Nothing newer, or the check ended otherwise (failed, already updating, a session running).
    struct None {
        friend bool operator==(const None&, const None&) = default;
    };
    // The app cannot be probed: refused, no usable feed or bundle, or the framework would not start.
    struct NotConfigured {
        friend bool operator==(const NotConfigured&, const NotConfigured&) = default;
    };
    // No network.
    struct Offline {
        friend bool operator==(const Offline&, const Offline&) = default;
    };
    // The installed copy does not answer (its folder is on a mount that hangs): nothing of it was
    // read, so what was found of it before stays.
    struct Unanswered {
        friend bool operator==(const Unanswered&, const Unanswered&) = default;
    };

    // The feed's server answered too slowly, or the check ran into its watchdog.
    struct Slow {
        friend bool operator==(const Slow&, const Slow&) = default;
    };

    std::variant<Found, None, NotConfigured, Offline, Unanswered, Slow> value;

    static ProbeResult found(UpdateStatus status) { return {Found{std::move(status)}}; }
    static ProbeResult none() { return {None{}}; }
    static ProbeResult notConfigured() { return {NotConfigured{}}; }
    static ProbeResult offline() { return {Offline{}}; }
    static ProbeResult unanswered() { return {Unanswered{}}; }
    static ProbeResult slow() { return {Slow{}}; }

    friend bool operator==(const ProbeResult&, const ProbeResult&) = default;
};

}  // namespace porvalis
