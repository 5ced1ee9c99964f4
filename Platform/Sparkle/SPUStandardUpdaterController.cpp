#include "Platform/Sparkle/SPUStandardUpdaterController.h"

namespace platform {

SPUStandardUpdaterController::SPUStandardUpdaterController(bool startingUpdater,
                                                           SPUUpdaterDelegate* updaterDelegate,
                                                           SPUUserDriver& userDriver, SPUUpdater::Env env,
                                                           const Bundle& host)
    : updater_(host, host, userDriver, updaterDelegate, [&] {
          if (!env.runningApp) env.runningApp = host.path();
          return std::move(env);
      }()) {
    if (startingUpdater) startError_ = updater_.startUpdater();
}

}  // namespace platform
