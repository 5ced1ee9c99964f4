/*
 * Models a job's progress as one variant in which each state carries just the data that belongs to
 * it, so a path exists only once installed and a failure only once failed. The static functions
 * wrap a state into a JobState, and nothing here checks that one state may follow another.
 */
#pragma once
#include <filesystem>
#include <string>
#include <variant>

#include "PorvalisCore/Installer/InstallFailure.h"

namespace porvalis {

// The state of one install job, from accepted to one of its four end states.
struct JobState {
    // The defaulted comparison of each state, even an empty one, is what lets the variant and then
    // JobState be compared.
    struct Queued {
        friend bool operator==(const Queued&, const Queued&) = default;
    };
    struct Downloading {
        // Stored as given; neither this type nor downloading() limits it to 0 through 1.
        double fraction;
        friend bool operator==(const Downloading&, const Downloading&) = default;
    };
    struct Verifying {
        friend bool operator==(const Verifying&, const Verifying&) = default;
    };
    struct Installing {
        friend bool operator==(const Installing&, const Installing&) = default;
    };
    struct Installed {
        std::filesystem::path url;
        friend bool operator==(const Installed&, const Installed&) = default;
    };
    struct Failed {
        InstallFailure failure;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    struct LeftAlone {
        friend bool operator==(const LeftAlone&, const LeftAlone&) = default;
    };
    struct Cancelled {
        friend bool operator==(const Cancelled&, const Cancelled&) = default;
    };

    // Queued stands first, so a default-constructed JobState is queued; reordering the
    // alternatives changes that.
    std::variant<Queued, Downloading, Verifying, Installing, Installed, Failed, LeftAlone, Cancelled> value;

    static JobState queued() { return {Queued{}}; }
    static JobState downloading(double fraction) { return {Downloading{fraction}}; }
    static JobState verifying() { return {Verifying{}}; }
    static JobState installing() { return {Installing{}}; }
    static JobState installed(std::filesystem::path url) { return {Installed{std::move(url)}}; }
    static JobState failed(InstallFailure failure) { return {Failed{std::move(failure)}}; }
    static JobState leftAlone() { return {LeftAlone{}}; }
    static JobState cancelled() { return {Cancelled{}}; }

    // Queued, downloading, verifying or installing: not yet at an end state.
    bool isBusy() const;
    // The case name, with its payload in parentheses: `failed(checksum)`.
    std::string description() const;

    // Equal means the same state with an equal payload: downloading(0.5) differs from
    // downloading(0.51).
    friend bool operator==(const JobState&, const JobState&) = default;
};

}  // namespace porvalis
