/*
 * Builds an updater whose host is also the application it replaces, and keeps a failed start's
 * error for the user's next check.
 */
#include "Platform/Sparkle/SPUStandardUpdaterController.h"

namespace platform {

SPUStandardUpdaterController::SPUStandardUpdaterController(bool startingUpdater,
                                                           SPUUpdaterDelegate* updaterDelegate,
                                                           SPUUserDriver& userDriver, SPUUpdater::Env env,
                                                           const Bundle& host)
    : driver_(userDriver), updater_(host, host, userDriver, updaterDelegate, [&] {
          // A runningApp the caller has set is kept.
          if (!env.runningApp) env.runningApp = host.path();
          return std::move(env);
      }()) {
    if (startingUpdater) startError_ = updater_.startUpdater();
}

void SPUStandardUpdaterController::checkForUpdates() {
    // An updater that never started ignores checks without a word, so the driver is told here.
    if (startError_) {
        driver_.showUpdaterError(*startError_, [] {});
        return;
    }
    updater_.checkForUpdates();
}

}  // namespace platform
