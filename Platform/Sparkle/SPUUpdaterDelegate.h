#pragma once
#include <optional>
#include <string>

#include "Platform/Sparkle/SPUUpdateCheck.h"
#include "Platform/Sparkle/SUAppcast.h"
#include "Platform/Sparkle/SUAppcastItem.h"
#include "Platform/Sparkle/SUError.h"

namespace platform {

class SPUUpdater;

// What an updater asks of and tells its owner; every method has the framework's default answer.
// Called through the updater's main-thread executor.
class SPUUpdaterDelegate {
public:
    virtual ~SPUUpdaterDelegate() = default;

    // None: the feed is the host bundle's SUFeedURL.
    virtual std::optional<std::string> feedURLStringForUpdater(SPUUpdater&) { return std::nullopt; }
    // None: the newest item above the host's CFBundleVersion.
    virtual std::optional<SUAppcastItem> bestValidUpdateInAppcast(const SUAppcast&, SPUUpdater&) {
        return std::nullopt;
    }
    // False stops the cycle with `error`, or with a cancellation error when it stays empty.
    virtual bool shouldProceedWithUpdate(SPUUpdater&, const SUAppcastItem&, SPUUpdateCheck,
                                         std::optional<SUError>& /*error*/) {
        return true;
    }
    virtual void didFindValidUpdate(SPUUpdater&, const SUAppcastItem&) {}
    virtual void updaterDidNotFindUpdate(SPUUpdater&, const SUError&) {}
    virtual void didAbortWithError(SPUUpdater&, const SUError&) {}
    virtual void didFinishUpdateCycleForUpdateCheck(SPUUpdater&, SPUUpdateCheck,
                                                    const std::optional<SUError>&) {}
};

}  // namespace platform
