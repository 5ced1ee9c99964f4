#pragma once
#include <compare>
#include <cstdint>
#include <string_view>

namespace platform {

// An operating-system version as major, minor and patch, ordered in that order, standing in for
// the process information's operatingSystemVersion: the running system's, and the lowest one an
// app runs on.
struct SystemVersion {
    std::int64_t major = 0;
    std::int64_t minor = 0;
    std::int64_t patch = 0;

    // The first three of the dot-separated pieces, empty pieces dropped ("26..4" is 26.4.0); a
    // piece is a decimal integer with an optional sign ("+27" is 27) and counts as 0 when it is
    // anything else; missing pieces are 0.
    static SystemVersion parse(std::string_view text);
    // The running system's version, as this platform reports it (a build setting).
    static SystemVersion running();
    friend auto operator<=>(const SystemVersion&, const SystemVersion&) = default;
};

}  // namespace platform
