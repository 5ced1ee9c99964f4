#pragma once
#include <string>
#include <variant>

namespace porvalis {

// The state of an installed app's own update, as its card shows it: found, downloading, installing.
struct UpdateStatus {
    struct Available {
        std::string version;  // the new version's display text
        friend bool operator==(const Available&, const Available&) = default;
    };
    struct Downloading {
        double fraction;  // finite, 0 to 1
        friend bool operator==(const Downloading&, const Downloading&) = default;
    };
    struct Installing {
        friend bool operator==(const Installing&, const Installing&) = default;
    };

    std::variant<Available, Downloading, Installing> value;

    static UpdateStatus available(std::string version) { return {Available{std::move(version)}}; }
    static UpdateStatus downloading(double fraction) { return {Downloading{fraction}}; }
    static UpdateStatus installing() { return {Installing{}}; }

    bool inProgress() const { return !std::holds_alternative<Available>(value); }

    friend bool operator==(const UpdateStatus&, const UpdateStatus&) = default;
};

}  // namespace porvalis
