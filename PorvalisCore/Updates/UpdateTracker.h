#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "Platform/Sparkle/SUError.h"
#include "PorvalisCore/Cards/UpdateStatus.h"
#include "PorvalisCore/Installer/ProgressSteps.h"
#include "PorvalisCore/Updates/UpdateEvent.h"

namespace porvalis {

// Folds the events of one update session, in arrival order, into the card's progress and exactly
// one ending. The download's fraction moves in ProgressSteps, as an install's does. The framework can report
// one error twice (abort, then end of cycle): the first ending wins and every later event is ignored.
class UpdateTracker {
public:
    // How the session ended.
    struct Ending {
        struct Found {
            std::string version;
            friend bool operator==(const Found&, const Found&) = default;
        };
        struct NotFound {
            friend bool operator==(const NotFound&, const NotFound&) = default;
        };
        struct Installed {
            friend bool operator==(const Installed&, const Installed&) = default;
        };
        struct Failed {
            friend bool operator==(const Failed&, const Failed&) = default;
        };
        struct AlreadyUpdating {
            friend bool operator==(const AlreadyUpdating&, const AlreadyUpdating&) = default;
        };
        struct Offline {
            friend bool operator==(const Offline&, const Offline&) = default;
        };
        // The feed's server answered too slowly (nothing arrived in time, or the check ran into its
        // watchdog): the connection works, so it is not called offline.
        struct Slow {
            friend bool operator==(const Slow&, const Slow&) = default;
        };

        std::variant<Found, NotFound, Installed, Failed, AlreadyUpdating, Offline, Slow> value;

        static Ending found(std::string version) { return {Found{std::move(version)}}; }
        static Ending notFound() { return {NotFound{}}; }
        static Ending installed() { return {Installed{}}; }
        static Ending failed() { return {Failed{}}; }
        static Ending alreadyUpdating() { return {AlreadyUpdating{}}; }
        static Ending offline() { return {Offline{}}; }
        static Ending slow() { return {Slow{}}; }

        friend bool operator==(const Ending&, const Ending&) = default;
    };

    // The answer when the framework asks what to do with a found or ready update.
    enum class Choice { install, dismiss };

    // The framework's error codes that the folding tests.
    static constexpr std::int64_t noUpdateCode = platform::SUError::noUpdate;
    static constexpr std::int64_t networkCode = platform::SUError::download;
    // A URL-loading error that timed out arrives with this code instead.
    static constexpr std::int64_t slowCode = platform::SUError::timedOut;
    static constexpr std::int64_t installerCode = platform::SUError::installation;

    // A check session (false) or an install session (true).
    explicit UpdateTracker(bool installing) : installing_(installing) {}

    void apply(const UpdateEvent& event);

    // How long the session may run before it sends `timedOut`; installs take longer.
    std::chrono::seconds watchdog() const { return std::chrono::seconds(installing_ ? 600 : 60); }
    // A check session never installs what it finds.
    Choice choice() const { return installing_ ? Choice::install : Choice::dismiss; }

    const std::optional<UpdateStatus>& status() const { return status_; }  // only downloading or installing
    const std::optional<Ending>& ending() const { return ending_; }
    std::uint64_t expected() const { return expected_; }
    std::uint64_t received() const { return received_; }
    const std::optional<Ending>& lastError() const { return lastError_; }
    bool installing() const { return installing_; }

    friend bool operator==(const UpdateTracker&, const UpdateTracker&) = default;

private:
    void fold(const UpdateEvent::Error& error);

    std::optional<UpdateStatus> status_;
    std::optional<Ending> ending_;
    std::uint64_t expected_ = 0;
    std::uint64_t received_ = 0;
    ProgressSteps steps_;
    std::optional<Ending> lastError_;  // kept for a later `dismissed`
    bool installing_;
};

}  // namespace porvalis
