#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>

#include "Platform/Bundle/Bundle.h"
#include "Platform/Defaults/Defaults.h"
#include "Platform/Executors/Executor.h"
#include "Platform/Log/Logger.h"
#include "Platform/Sparkle/SPUUpdateCheck.h"
#include "Platform/Sparkle/SPUUpdaterDelegate.h"
#include "Platform/Sparkle/SPUUserDriver.h"
#include "Platform/Sparkle/SUArchiveKind.h"
#include "Platform/Sparkle/SUError.h"
#include "Platform/Sparkle/SUUpdateValidator.h"
#include "Platform/Url/Url.h"
#include "Platform/Workspace/PlaceReader.h"

namespace platform {

// Keeps one app bundle up to date from its feed. A cycle runs on a worker thread: it reads the
// feed, chooses an update, and for an update cycle downloads it, checks its Ed25519 signature
// against the host's SUPublicEDKey, extracts it into a private staging folder beside the app,
// checks the new bundle and swaps it in. Delegate and driver calls go, in order, through the
// environment's main-thread executor. Call the updater's own methods on that main thread. That
// thread never waits for a worker: one that waits on a folder that no longer answers ends by
// itself, later, calling nothing of the updater, its driver or its delegate, and only the
// environment's closures, which therefore hold what they reach.
//
// Given a schedule, the updater also checks by itself (see SUUpdateSchedule for when): a
// scheduled check shows nothing when it finds nothing or fails, only a log line, and shows the
// update's windows when it finds one, after which a failure is shown as in the user's check; when
// the host's defaults hold SUAutomaticallyUpdate, it downloads, checks and flushes to disk the
// update without a window, and as the application quits only exchanges it with the installed
// bundle, off the main thread.
// Every update check, the user's or scheduled, moves the schedule on; cycles never overlap.
class SPUUpdater {
public:
    // What the updater reaches the system through; the application builds it, tests build their own.
    // A worker may call its closures after the updater has gone: each holds what it reaches.
    struct Env {
        // Called with the announced length (none when the server announces none) and each piece.
        using Sink = std::function<void(std::optional<std::uint64_t> expected, std::string_view piece)>;

        // The body of an HTTPS GET, at most `maxBody` bytes. Throws SUError of the URL-loading
        // domain; redirects must stay on HTTPS and on the requested host or its subdomains.
        std::function<std::string(const Url& url, std::uint64_t maxBody, std::stop_token stop)> fetch;
        // The same, streamed into `sink`.
        std::function<void(const Url& url, std::uint64_t maxBody, const Sink& sink, std::stop_token stop)>
            download;
        // Expands `archive` below `work` (which does not exist yet) and answers the app bundle in it,
        // refusing hostile entries. Throws on failure; ends promptly, by throwing, once `stop` is
        // requested.
        std::function<std::filesystem::path(const std::filesystem::path& archive, SUArchiveKind kind,
                                            const std::filesystem::path& work, std::stop_token stop)>
            extract;
        // Starts the new copy of the running application after its own update; never called for
        // another app.
        std::function<void(const std::filesystem::path& app)> relaunch;
        // The running application's bundle, which alone is relaunched; none: the main bundle.
        std::optional<std::filesystem::path> runningApp;
        Executor mainThread;

        // The clock, the host's defaults and the application's end, for checks of its own.
        struct Schedule {
            // Runs `work` on the main thread once `delay` has passed on a monotonic clock; the
            // answer calls it off. The updater asks for no delay above wallClockPoll.
            std::function<std::function<void()>(std::chrono::milliseconds delay, std::function<void()> work)>
                after;
            std::function<std::chrono::system_clock::time_point()> now;
            std::shared_ptr<Defaults> defaults;
            // Keeps `work` to run as the application quits. It is called on the main thread with
            // `done`, which it calls once, from any thread, when it has finished; the application
            // ends only after that, its event loop turning meanwhile so its windows keep answering.
            std::function<void(std::function<void(std::function<void()> done)> work)> atQuit;
        };
        // None: the updater never checks by itself and never asks whether it may (an update
        // session's updater).
        std::optional<Schedule> schedule;
        // Reads the signer of a bundle's valid seal, hashing every sealed file, for the checks of an
        // update against its host.
        SUUpdateValidator::ValidSigner validSigner = SUUpdateValidator::sealSigner;
        // How the app's folder is read: PlaceReader::live() in the application, a reader of a test's
        // own in tests. Shared: a read waited for no longer runs on, and may outlive the updater.
        std::shared_ptr<const PlaceReader> places{std::shared_ptr<const PlaceReader>{}, &PlaceReader::live()};
        // Removes what an interrupted update left beside the bundle, as the updater starts, through
        // `places`. None: its staging folders, under its lock (SUInstaller::cleanLeftovers).
        std::function<void(const std::filesystem::path& bundle)> removeLeftovers;
        // The team whose Developer ID seal an update of another app than the running one needs when
        // the installed copy carries no seal (see SUUpdateValidator::validate): a hub's updates of
        // its maker's apps. None: such an update needs no seal. The running application's own
        // update keeps the rule of its own seal, so an unsealed build of it still takes its updates.
        std::optional<std::string> makerTeam;
    };

    // Limits on what a feed can make the updater fetch.
    static constexpr std::uint64_t appcastLimit = 1 << 20;
    static constexpr std::uint64_t downloadMargin = 64 << 10;  // above the enclosure's declared length
    static constexpr std::uint64_t downloadLimit = std::uint64_t{1} << 30;
    // How long after the start the first scheduled check, or the question whether to check,
    // waits: the application's first window comes first.
    static constexpr std::chrono::seconds launchDelay{15};
    // The longest wait between two looks at the wall clock while a scheduled check is not yet due.
    // Due-ness follows the wall clock, but timers run on the monotonic one, which stands still
    // while the computer sleeps (a laptop asleep 16 hours a day would check every third day), and
    // Qt narrows a timer's delay to int milliseconds (24.8 days): a check that fell due during
    // sleep starts at most this long after waking.
    static constexpr std::chrono::minutes wallClockPoll{15};

    // `hostBundle` gives the Info.plist (feed, key, identifier, version); `applicationBundle` is the
    // bundle that is replaced. The driver and the delegate (which may be null) must outlive the updater.
    SPUUpdater(Bundle hostBundle, Bundle applicationBundle, SPUUserDriver& userDriver,
               SPUUpdaterDelegate* delegate, Env env);
    // Aborts a running cycle: transfers stop, no swap starts, and no callback comes afterwards.
    // Returns at once: the cycle's worker ends on its own thread, and so do the putting in place of
    // a staged update as the application quits and the removal of one left staged. With the inline
    // executor (the default) callbacks run on the worker, so such an updater goes only once its
    // cycle has ended.
    ~SPUUpdater();
    SPUUpdater(const SPUUpdater&) = delete;
    SPUUpdater& operator=(const SPUUpdater&) = delete;

    // None when the updater started; else why not: no CFBundleIdentifier, no HTTPS feed, or no
    // SUPublicEDKey of 32 bytes. Starts removing what an interrupted update of the app left behind,
    // through the place layer (PlaceReader::live), and returns without waiting for it: the app's
    // folder may lie on a mount that no longer answers, and this is the main thread. With a
    // schedule, marks the launch and starts the scheduled checks (the first launch counts as a
    // check), or on the host's second launch asks the driver whether to check automatically when
    // neither the user nor the host has said.
    std::optional<SUError> startUpdater();

    void checkForUpdates();            // an update cycle (SPUUpdateCheck::updates)
    void checkForUpdateInformation();  // an information cycle, without any driver call

    // False before the start and while a cycle runs.
    bool canCheckForUpdates() const;
    // Called through the main-thread executor with each new value.
    void onCanCheckForUpdatesChange(std::function<void(bool)> observer);

    const Bundle& hostBundle() const;

private:
    struct Cycle;
    struct Scheduled;
    struct Pending;
    class Core;

    // The delegate's feed, else the host's SUFeedURL. Throws SUError when there is no HTTPS one.
    Url feedURL();
    void startCycle(SPUUpdateCheck kind);
    void startSchedule();
    // Sets the timer for the next look at whether a scheduled check is due, at least `floor` from
    // now and at most wallClockPoll; none while automatic checks are off.
    void scheduleNext(std::chrono::milliseconds floor);
    void scheduledCheck();
    void askPermission();
    // Puts the staged update in place, on a thread of its own; calls `done` from there when it has
    // ended, or at once when nothing is staged.
    void installPending(std::function<void()> done);

    // What the cycles' workers use; each worker holds it while it runs, so it may outlive the updater.
    const std::shared_ptr<Core> core_;
    bool started_ = false;
    std::shared_ptr<Cycle> cycle_;
    // Main thread only: the schedule's state, and an update that waits for the application's end.
    std::shared_ptr<Scheduled> scheduled_;
    std::shared_ptr<Pending> pending_;
    // Set as that work starts: the loop the application keeps turning meanwhile starts no cycle.
    std::atomic<bool> quitStarted_{false};
};

}  // namespace platform
