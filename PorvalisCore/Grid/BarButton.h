#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace porvalis::GridLogic {

// The one button of the main window's bottom bar, with what the model does when it is pressed.
struct BarButton {
    // Install again every card that can be tried again.
    struct TryAgain {
        std::int64_t count;
        friend bool operator==(const TryAgain&, const TryAgain&) = default;
    };
    // Open the app with that identifier.
    struct Open {
        std::string id;
        std::string name;
        friend bool operator==(const Open&, const Open&) = default;
    };
    // Update every app with an available update.
    struct UpdateAll {
        std::int64_t count;
        friend bool operator==(const UpdateAll&, const UpdateAll&) = default;
    };
    // Install every card that can be installed.
    struct InstallAll {
        std::int64_t count;
        friend bool operator==(const InstallAll&, const InstallAll&) = default;
    };
    // Cancel every install job.
    struct StopAll {
        friend bool operator==(const StopAll&, const StopAll&) = default;
    };
    // Check the installed apps for updates now.
    struct CheckAgain {
        friend bool operator==(const CheckAgain&, const CheckAgain&) = default;
    };

    std::variant<TryAgain, Open, UpdateAll, InstallAll, StopAll, CheckAgain> value;

    static BarButton tryAgain(std::int64_t count) { return {TryAgain{count}}; }
    static BarButton open(std::string id, std::string name) { return {Open{std::move(id), std::move(name)}}; }
    static BarButton updateAll(std::int64_t count) { return {UpdateAll{count}}; }
    static BarButton installAll(std::int64_t count) { return {InstallAll{count}}; }
    static BarButton stopAll() { return {StopAll{}}; }
    static BarButton checkAgain() { return {CheckAgain{}}; }

    friend bool operator==(const BarButton&, const BarButton&) = default;
};

}  // namespace porvalis::GridLogic
