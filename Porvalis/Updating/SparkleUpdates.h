#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "KestrinKit/Updates/AppcastEntry.h"
#include "KestrinKit/Updates/UpdatePick.h"
#include "KestrinUI/Core/Scheduler.h"
#include "Platform/Bundle/Bundle.h"
#include "Platform/Http/HttpSession.h"
#include "Platform/Log/Logger.h"
#include "Platform/Sparkle/SPUUpdater.h"
#include "Platform/Sparkle/SPUUpdaterDelegate.h"
#include "Platform/Sparkle/SPUUserDriver.h"
#include "Platform/Workspace/PlaceReader.h"
#include "Porvalis/Model/AppUpdating.h"
#include "Porvalis/Model/SystemCalls.h"
#include "PorvalisCore/Unpack/Unpacker.h"
#include "PorvalisCore/Updates/UpdateTracker.h"

namespace porvalis {

// The installed apps' updates through the update framework, without any of its windows: one
// session, with an updater of its own on the installed copy, per probe or update. Main thread
// only; every answer comes back there, in a later turn. Made with std::make_shared: work that outlives a call
// holds it weakly and does nothing once it is gone.
class SparkleUpdates final : public AppUpdating, public std::enable_shared_from_this<SparkleUpdates> {
public:
    // A fresh environment for each session's updater.
    using EnvFactory = std::function<platform::SPUUpdater::Env()>;

    class Session;
    class CardDriver;

    // `system` gives isRunning and quitApp (run on `background`, never on the main thread). Logs
    // under `subsystem`, category "update". The installed copies are read through `reader`.
    SparkleUpdates(EnvFactory makeEnv, std::shared_ptr<kestrin::ui::Scheduler> scheduler,
                   platform::Executor background, SystemCalls system, std::string subsystem,
                   platform::PlaceReader reader = platform::PlaceReader::live());

    // The application's environment: one HTTPS session, the helper programs' Unpacker, main-thread
    // work through `scheduler`, no relaunch.
    static EnvFactory liveEnv(std::shared_ptr<const platform::HttpSession> session, Unpacker unpacker,
                              std::shared_ptr<kestrin::ui::Scheduler> scheduler);

    void setRefused(std::set<std::string> identifiers) override;
    void probe(const std::string& id, const std::filesystem::path& app, Probed done) override;
    void update(const std::string& id, const std::filesystem::path& app, Progress progress, Reopen reopen,
                Updated done) override;

    const std::map<std::string, std::shared_ptr<Session>>& sessions() const { return sessions_; }
    const std::set<std::string>& refused() const { return refused_; }

    // The log subsystem of the update sessions and the self-updater: the app's identifier.
    static std::string logSubsystem(const platform::Bundle& app = platform::Bundle::main());

    // A probe's answer from its session's ending (none: the updater would not start) and pick:
    // a found update shows the offered entry's display version.
    static ProbeResult probeResult(const std::optional<UpdateTracker::Ending>& ending,
                                   const std::optional<kestrin::UpdatePick>& pick);
    static UpdateOutcome updateOutcome(const std::optional<UpdateTracker::Ending>& ending);

    // The pause between the updater's start and its check.
    static constexpr std::chrono::milliseconds startPause{300};

private:
    // What readCopy found of a copy: its bundle (none when it is no bundle or did not answer) and
    // whether it names an update feed.
    struct CopyRead {
        std::optional<platform::Bundle> bundle;
        bool hasFeed = false;
        bool answered = true;
    };
    // Reads the installed copy's bundle off the main thread through the place reader, which bounds
    // the wait on a copy that does not answer and holds `background` no longer than that, then
    // hands it to `then` on the main thread while this lives. Refusals and sessions may change
    // meanwhile: `then` checks them.
    void readCopy(const std::filesystem::path& app, std::function<void(const CopyRead& copy)> then);
    // The catalog id or the installed copy's own identifier is in `refused`.
    bool isRefused(const std::string& id, const std::optional<platform::Bundle>& bundle) const;
    std::shared_ptr<Session> enter(const std::string& id, bool installing, const platform::Bundle& bundle,
                                   Progress progress);
    // Leaves `sessions` only when the entry is still `session`'s.
    void leave(const std::string& id, const std::shared_ptr<Session>& session);

    EnvFactory makeEnv_;
    std::shared_ptr<kestrin::ui::Scheduler> scheduler_;
    platform::Executor background_;
    SystemCalls system_;
    platform::PlaceReader reader_;
    std::map<std::string, std::shared_ptr<Session>> sessions_;
    std::set<std::string> refused_;
    std::shared_ptr<const platform::Logger> log_;
};

// One probe or update of one app: the updater's delegate, folding every callback into its tracker
// until the tracker has an ending.
class SparkleUpdates::Session final : public platform::SPUUpdaterDelegate,
                                      public std::enable_shared_from_this<Session> {
public:
    using Ended = std::function<void(std::optional<UpdateTracker::Ending>)>;

    // What the update request adds for the running app: quitting it at ready, before the swap. Asks
    // off the main thread whether the app runs from the copy being updated (a read of its place) and
    // quits it if so; the answer comes back on the main thread: none when it did not run, else
    // whether it quit.
    using Quit = std::function<void(std::function<void(std::optional<bool> quit)>)>;

    Session(bool installing, std::string current, Progress progress,
            std::shared_ptr<kestrin::ui::Scheduler> scheduler, std::shared_ptr<const platform::Logger> log);
    ~Session() override;

    // Starts the updater on `bundle` (host and application alike) and answers its ending once;
    // none when it would not start.
    void run(const platform::Bundle& bundle, const std::string& id, platform::SPUUpdater::Env env,
             Ended done);
    void receive(const UpdateEvent& event);
    static UpdateEvent errorEvent(const platform::SUError& error);
    static kestrin::AppcastEntry entry(const platform::SUAppcastItem& item);
    // The apps' rule, shared with the self-updater: the newest item above `current` in the
    // framework's version order, with the pick it came from; no item when nothing is newer.
    static std::pair<kestrin::UpdatePick, std::optional<platform::SUAppcastItem>> choose(
        const platform::SUAppcast& appcast, const std::string& current);

    const UpdateTracker& tracker() const { return tracker_; }
    const std::optional<kestrin::UpdatePick>& pick() const { return pick_; }
    const std::string& current() const { return current_; }
    platform::SPUUpdateCheck expected() const { return expected_; }
    CardDriver& driver();
    const platform::SPUUpdater* updater() const { return updater_.get(); }

    // Set by an update request; quitAsked tells whether the app was asked to quit (and so must be
    // opened again at the end, whatever the ending).
    std::optional<Quit> quit;
    bool quitAsked = false;

    // The delegate: the feed is the app's own; the choice is the apps' rule against `current`.
    std::optional<platform::SUAppcastItem> bestValidUpdateInAppcast(const platform::SUAppcast& appcast,
                                                                    platform::SPUUpdater&) override;
    void didFindValidUpdate(platform::SPUUpdater&, const platform::SUAppcastItem& item) override;
    void updaterDidNotFindUpdate(platform::SPUUpdater&, const platform::SUError& error) override;
    void didAbortWithError(platform::SPUUpdater&, const platform::SUError& error) override;
    void didFinishUpdateCycleForUpdateCheck(platform::SPUUpdater&, platform::SPUUpdateCheck kind,
                                            const std::optional<platform::SUError>& error) override;

private:
    friend class CardDriver;

    void check();
    // Answers the waiting run once the tracker has an ending and the check has been asked for.
    void settle();

    Progress progress_;
    UpdateTracker tracker_;
    std::unique_ptr<CardDriver> driver_;
    std::unique_ptr<platform::SPUUpdater> updater_;
    Ended continuation_;
    // The kind of cycle whose end the session listens to: the one it asks for.
    platform::SPUUpdateCheck expected_;
    std::string current_;
    std::optional<kestrin::UpdatePick> pick_;

    std::shared_ptr<kestrin::ui::Scheduler> scheduler_;
    std::shared_ptr<const platform::Logger> log_;
    std::string id_;
    std::optional<kestrin::ui::Scheduler::Handle> watchdog_;
    bool timedOut_ = false;
};

// The sessions' user driver: shows nothing and answers every question itself, passing what the
// framework reports on to its session. Answers that reply come a main-thread turn after the call.
class SparkleUpdates::CardDriver final : public platform::SPUUserDriver {
public:
    // Does not own `session`, which owns the driver.
    explicit CardDriver(Session& session) : session_(session) {}

    void showUpdatePermissionRequest(
        std::function<void(platform::SUUpdatePermissionResponse)> reply) override;
    void showUserInitiatedUpdateCheck(Cancellation cancellation) override;
    void showUpdateFound(const platform::SUAppcastItem& item, const platform::SPUUserUpdateState& state,
                         Reply reply) override;
    void showUpdateReleaseNotes(const std::string& downloadData) override;
    void showUpdateReleaseNotesFailedToDownload(const platform::SUError& error) override;
    void showUpdateNotFound(const platform::SUError& error, Acknowledgement acknowledgement) override;
    void showUpdaterError(const platform::SUError& error, Acknowledgement acknowledgement) override;
    void showDownloadInitiated(Cancellation cancellation) override;
    void showDownloadDidReceiveExpectedContentLength(std::uint64_t expectedContentLength) override;
    void showDownloadDidReceiveDataOfLength(std::uint64_t length) override;
    void showDownloadDidStartExtractingUpdate() override;
    void showExtractionReceivedProgress(double progress) override;
    // In an update, records installing; then, when the app runs from this copy, quits it and
    // replies install only once it has quit (dismiss when it would not).
    void showReadyToInstallAndRelaunch(Reply reply) override;
    void showInstallingUpdate(bool applicationTerminated,
                              std::function<void()> retryTerminatingApplication) override;
    void showUpdateInstalledAndRelaunched(bool relaunched, Acknowledgement acknowledgement) override;
    void showUpdateInFocus() override;
    void dismissUpdateInstallation() override;

private:
    // Runs `work` on the session in a later main-thread turn, while the session lives.
    void task(std::function<void(Session&)> work);
    platform::SPUUserUpdateChoice choice() const;

    Session& session_;
};

}  // namespace porvalis
