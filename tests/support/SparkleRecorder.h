/*
 * Turns the updater's callbacks into lines of text that a test can wait for and compare. A Driver
 * and a Delegate given the same Recorder write into one list, so the order between their calls can
 * be checked too; the Recorder must outlive both. They also answer the updater from their public
 * fields, so a cycle can run without a user. Only the list is guarded by the mutex, so set those
 * fields before calls can arrive from another thread.
 */
#pragma once
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Sparkle/SPUUpdater.h"
#include "Platform/Sparkle/SPUUpdaterDelegate.h"
#include "Platform/Sparkle/SPUUserDriver.h"

// A user driver and an updater delegate that write down every call, for tests of update cycles.
namespace support::sparkle {

using platform::SPUUpdateCheck;
using platform::SPUUpdater;
using platform::SPUUserUpdateChoice;
using platform::SUError;
using Calls = std::vector<std::string>;

// Gives the code rather than the message, so expected lines do not depend on wording. A plain
// SUError converts to the optional, which lets the callbacks that always have an error use it too.
inline std::string describe(const std::optional<SUError>& error) {
    return error ? std::to_string(error->code()) : std::string("none");
}

// Every delegate and driver call, in order, as one line each.
class Recorder {
public:
    void add(std::string call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
        // Wakes all waiters, since each may be waiting for a different prefix or count.
        changed_.notify_all();
    }
    void clear() {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }
    // Returns a copy, so the caller can go through it while further calls are being added.
    Calls calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    // Counts the lines already in the list as well as new ones, so a call made before the wait is
    // not missed. To await a second cycle, pass times = 2, or call clear() before it starts and
    // pass 1. Matching is by prefix: "showUpdateFound" fits any version, but
    // "showUpdateReleaseNotes" also counts "showUpdateReleaseNotesFailed". Gives false when 60
    // seconds pass first.
    bool waitFor(const std::string& prefix, long times = 1) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60), [&] {
            return std::count_if(calls_.begin(), calls_.end(),
                                 [&](const auto& c) { return c.starts_with(prefix); }) >= times;
        });
    }
    bool waitForCycleEnd(long times = 1) const { return waitFor("didFinishUpdateCycle", times); }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    Calls calls_;
};

class Driver : public platform::SPUUserDriver {
public:
    explicit Driver(Recorder& recorder) : r(recorder) {}

    Recorder& r;
    SPUUserUpdateChoice foundChoice = SPUUserUpdateChoice::install;
    // When set, showUpdateFound still records its line but never calls the reply, as with a user
    // who makes no choice.
    bool dropFoundReply = false;
    std::optional<bool> permission;  // the answer to whether to check automatically; none: no answer
    Cancellation kept;               // the last cancellation block offered
    // Runs inside each data callback, on the thread that delivers it and after the line is
    // recorded, so a test can act in the middle of a download, for instance by calling kept.
    std::function<void()> onData;

    void showUpdatePermissionRequest(
        std::function<void(platform::SUUpdatePermissionResponse)> reply) override {
        r.add("showUpdatePermissionRequest");
        if (permission) reply({*permission, false});
    }
    void showUserInitiatedUpdateCheck(Cancellation cancellation) override {
        // Stored before the line is added: a test woken by waitFor on that line then finds this
        // cancellation in kept, not an earlier one.
        kept = std::move(cancellation);
        r.add("showUserInitiatedUpdateCheck");
    }
    void showUpdateFound(const platform::SUAppcastItem& item, const platform::SPUUserUpdateState&,
                         Reply reply) override {
        r.add("showUpdateFound " + item.displayVersionString);
        if (!dropFoundReply) reply(foundChoice);
    }
    void showUpdateReleaseNotes(const std::string&) override { r.add("showUpdateReleaseNotes"); }
    void showUpdateReleaseNotesFailedToDownload(const SUError&) override {
        r.add("showUpdateReleaseNotesFailed");
    }
    // Acknowledged at once, as nobody is there to dismiss the message; the other callbacks with an
    // acknowledgement do the same.
    void showUpdateNotFound(const SUError& error, Acknowledgement acknowledgement) override {
        r.add("showUpdateNotFound " + describe(error));
        acknowledgement();
    }
    void showUpdaterError(const SUError& error, Acknowledgement acknowledgement) override {
        r.add("showUpdaterError " + describe(error));
        acknowledgement();
    }
    void showDownloadInitiated(Cancellation cancellation) override {
        kept = std::move(cancellation);
        r.add("showDownloadInitiated");
    }
    void showDownloadDidReceiveExpectedContentLength(std::uint64_t length) override {
        r.add("expectedContentLength " + std::to_string(length));
    }
    void showDownloadDidReceiveDataOfLength(std::uint64_t length) override {
        r.add("dataOfLength " + std::to_string(length));
        if (onData) onData();
    }
    void showDownloadDidStartExtractingUpdate() override { r.add("startExtracting"); }
    void showExtractionReceivedProgress(double progress) override {
        // The cast cuts off rather than rounds: 0.5 gives 50, while 0.29 gives 28, since the
        // product falls just below 29.
        r.add("extractionProgress " + std::to_string(static_cast<int>(progress * 100)));
    }
    // Answers install whatever foundChoice holds; that field decides only the reply to
    // showUpdateFound.
    void showReadyToInstallAndRelaunch(Reply reply) override {
        r.add("showReadyToInstallAndRelaunch");
        reply(SPUUserUpdateChoice::install);
    }
    void showInstallingUpdate(bool terminated, std::function<void()>) override {
        r.add(std::string("showInstallingUpdate ") + (terminated ? "terminated" : "running"));
    }
    void showUpdateInstalledAndRelaunched(bool relaunched, Acknowledgement acknowledgement) override {
        r.add(std::string("showUpdateInstalledAndRelaunched ") +
              (relaunched ? "relaunched" : "not relaunched"));
        acknowledgement();
    }
    void showUpdateInFocus() override { r.add("showUpdateInFocus"); }
    void dismissUpdateInstallation() override { r.add("dismissUpdateInstallation"); }
};

class Delegate : public platform::SPUUpdaterDelegate {
public:
    explicit Delegate(Recorder& recorder) : r(recorder) {}

    Recorder& r;
    std::optional<std::string> feed;
    // Picks the item from the appcast; while it is empty the delegate answers nullopt. Neither
    // this query nor the one for the feed adds a line, so expected lists must not name them.
    std::function<std::optional<platform::SUAppcastItem>(const platform::SUAppcast&)> best;

    std::optional<std::string> feedURLStringForUpdater(SPUUpdater&) override { return feed; }
    std::optional<platform::SUAppcastItem> bestValidUpdateInAppcast(const platform::SUAppcast& appcast,
                                                                    SPUUpdater&) override {
        return best ? best(appcast) : std::nullopt;
    }
    bool shouldProceedWithUpdate(SPUUpdater&, const platform::SUAppcastItem& item, SPUUpdateCheck,
                                 std::optional<SUError>&) override {
        r.add("shouldProceedWithUpdate " + item.displayVersionString);
        return true;
    }
    void didFindValidUpdate(SPUUpdater&, const platform::SUAppcastItem& item) override {
        r.add("didFindValidUpdate " + item.displayVersionString);
    }
    void updaterDidNotFindUpdate(SPUUpdater&, const SUError& error) override {
        r.add("updaterDidNotFindUpdate " + describe(error));
    }
    void didAbortWithError(SPUUpdater&, const SUError& error) override {
        r.add("didAbortWithError " + describe(error));
        lastError = error;
    }
    void didFinishUpdateCycleForUpdateCheck(SPUUpdater&, SPUUpdateCheck kind,
                                            const std::optional<SUError>& error) override {
        // The kind is written as its enum number, then the error code or "none", as in
        // "didFinishUpdateCycle 0 none".
        r.add("didFinishUpdateCycle " + std::to_string(static_cast<int>(kind)) + " " + describe(error));
    }
    // The whole error of the last abort, where the recorded line has only its code.
    // Recorder::clear() does not reset it.
    std::optional<SUError> lastError;
};

}  // namespace support::sparkle
