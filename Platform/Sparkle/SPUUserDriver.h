#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "Platform/Sparkle/SPUUserUpdateChoice.h"
#include "Platform/Sparkle/SPUUserUpdateState.h"
#include "Platform/Sparkle/SUAppcastItem.h"
#include "Platform/Sparkle/SUError.h"
#include "Platform/Sparkle/SUUpdatePermissionResponse.h"

namespace platform {

// What an updater shows and asks while a cycle runs: windows in the application, nothing in
// the update sessions. Every method is called through the updater's main-thread executor. Reply
// and acknowledgement functions may be called later, from any thread, at most once; one dropped
// without a call counts as dismiss (or as acknowledged), and a permission reply dropped so is no
// answer: nothing is kept, and the question comes again at the next launch. Cancellation and
// retry functions may be kept or dropped: the updater never waits for them.
class SPUUserDriver {
public:
    using Reply = std::function<void(SPUUserUpdateChoice)>;
    using Acknowledgement = std::function<void()>;
    using Cancellation = std::function<void()>;

    virtual ~SPUUserDriver() = default;

    virtual void showUpdatePermissionRequest(std::function<void(SUUpdatePermissionResponse)> reply) = 0;
    virtual void showUserInitiatedUpdateCheck(Cancellation cancellation) = 0;
    virtual void showUpdateFound(const SUAppcastItem& item, const SPUUserUpdateState& state, Reply reply) = 0;
    virtual void showUpdateReleaseNotes(const std::string& downloadData) = 0;
    virtual void showUpdateReleaseNotesFailedToDownload(const SUError& error) = 0;
    virtual void showUpdateNotFound(const SUError& error, Acknowledgement acknowledgement) = 0;
    virtual void showUpdaterError(const SUError& error, Acknowledgement acknowledgement) = 0;
    virtual void showDownloadInitiated(Cancellation cancellation) = 0;
    virtual void showDownloadDidReceiveExpectedContentLength(std::uint64_t expectedContentLength) = 0;
    virtual void showDownloadDidReceiveDataOfLength(std::uint64_t length) = 0;
    virtual void showDownloadDidStartExtractingUpdate() = 0;
    virtual void showExtractionReceivedProgress(double progress) = 0;
    virtual void showReadyToInstallAndRelaunch(Reply reply) = 0;
    virtual void showInstallingUpdate(bool applicationTerminated,
                                      std::function<void()> retryTerminatingApplication) = 0;
    virtual void showUpdateInstalledAndRelaunched(bool relaunched, Acknowledgement acknowledgement) = 0;
    virtual void showUpdateInFocus() = 0;
    virtual void dismissUpdateInstallation() = 0;
};

}  // namespace platform
