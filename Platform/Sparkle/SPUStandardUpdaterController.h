#pragma once
#include <optional>

#include "Platform/Sparkle/SPUUpdater.h"

namespace platform {

// The application's own updater: the running app's bundle as host, started at once. The user
// driver with windows is the application's; any driver will do. The host counts as the running
// application, so an update of it is relaunched.
class SPUStandardUpdaterController {
public:
    SPUStandardUpdaterController(bool startingUpdater, SPUUpdaterDelegate* updaterDelegate,
                                 SPUUserDriver& userDriver, SPUUpdater::Env env,
                                 const Bundle& host = Bundle::main());

    // A check started by the user. When the updater would not start, the driver shows why, as
    // it shows a check's failure; the user asked and must hear something.
    void checkForUpdates();
    SPUUpdater& updater() { return updater_; }

    // Why the updater would not start, when it was asked to and did not.
    const std::optional<SUError>& startError() const { return startError_; }

private:
    SPUUserDriver& driver_;
    SPUUpdater updater_;
    std::optional<SUError> startError_;
};

}  // namespace platform
