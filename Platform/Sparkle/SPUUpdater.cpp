#include "Platform/Sparkle/SPUUpdater.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <compare>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "Platform/Bundle/AppBundle.h"
#include "Platform/Crypto/Base64.h"
#include "Platform/Crypto/Ed25519.h"
#include "Platform/Files/FileDescriptor.h"
#include "Platform/Files/RemoveTree.h"
#include "Platform/Sparkle/SUBundleLock.h"
#include "Platform/Sparkle/SUInstaller.h"
#include "Platform/Sparkle/SUStandardVersionComparator.h"
#include "Platform/Sparkle/SUUpdateSchedule.h"
#include "Platform/Workspace/ReadKind.h"

namespace platform {
namespace {

// One answer that a worker waits for, from the main thread or from a driver's reply.
template <class T>
class Answer {
public:
    void set(T value) const {
        {
            std::lock_guard lock(state_->mutex);
            if (!state_->value) state_->value = std::move(value);
        }
        state_->changed.notify_all();
    }
    // None when `stop` ended the wait first.
    std::optional<T> wait(std::stop_token stop) const {
        std::unique_lock lock(state_->mutex);
        state_->changed.wait(lock, stop, [&] { return state_->value.has_value(); });
        return state_->value;
    }
    // A reply function for a driver: the first call answers; when every copy is dropped unanswered,
    // `fallback` answers, so a driver that forgets its reply cannot hold the cycle.
    std::function<void(T)> reply(T fallback) const {
        struct Guard {
            Answer answer;
            T fallback;
            ~Guard() { answer.set(fallback); }
        };
        // Built in place: a moved-from temporary Guard would answer `fallback` at once.
        auto guard = std::shared_ptr<Guard>(new Guard{*this, fallback});
        return [guard](T value) { guard->answer.set(std::move(value)); };
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable_any changed;
        std::optional<T> value;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

std::optional<std::vector<std::uint8_t>> publicKey(const Bundle& host) {
    const auto text = host.infoString("SUPublicEDKey");
    if (!text) return std::nullopt;
    auto key = base64Decode(*text);
    if (!key || key->size() != Ed25519::publicKeyLength) return std::nullopt;
    return key;
}

// The framework's own choice: the newest item above the running build, the first of equals.
std::optional<SUAppcastItem> defaultChoice(const SUAppcast& appcast, const std::string& running) {
    const auto& comparator = SUStandardVersionComparator::defaultComparator();
    const SUAppcastItem* best = nullptr;
    for (const auto& item : appcast.items) {
        if (comparator.compareVersion(item.versionString, running) != std::strong_ordering::greater) continue;
        if (!best || comparator.compareVersion(item.versionString, best->versionString) ==
                         std::strong_ordering::greater)
            best = &item;
    }
    if (!best) return std::nullopt;
    return *best;
}

// Zip archives and disk images only: installer packages would run the maker's scripts.
std::pair<SUArchiveKind, std::string> archiveKind(const SUAppcastItem& item) {
    const auto refused = [] {
        return SUError::sparkle(SUError::unarchiving, "The update's format is not supported.");
    };
    if (item.installationType && *item.installationType != "application") throw refused();
    std::string name = item.fileURL->pathComponents().empty() ? "" : item.fileURL->pathComponents().back();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name.ends_with(".zip")) return {SUArchiveKind::zip, ".zip"};
    if (name.ends_with(".dmg")) return {SUArchiveKind::diskImage, ".dmg"};
    throw refused();
}

SUError downloadError(const SUError& transport, const char* what) {
    return SUError::sparkle(SUError::download, std::string(what) + ": " + transport.message(),
                            std::make_shared<const SUError>(transport));
}

bool isInside(const std::filesystem::path& item, const std::filesystem::path& folder) {
    const auto a = std::filesystem::weakly_canonical(item);
    const auto b = std::filesystem::weakly_canonical(folder);
    const auto [end, rest] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return end == b.end() && rest != a.end();
}

// Removes the staging folder on every way out; after a swap it is already gone.
class Staging {
public:
    explicit Staging(std::filesystem::path path) : path_(std::move(path)) {}
    ~Staging() { removeTree(path_); }
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The bundle's lock and a staging folder beside it, made together through the place layer. An
// updater that joined another one's run of the layer finds it taken, as it would find the lock held.
struct Begun {
    Begun(SUBundleLock held, std::shared_ptr<Staging> made)
        : lock(std::move(held)), staging(std::move(made)) {}
    SUBundleLock lock;
    std::shared_ptr<Staging> staging;
    std::atomic<bool> taken{false};
};

// How a cycle ends early: the updater went away, or the driver cancelled.
struct Stopped {};
struct Dismissed {};

}  // namespace

struct SPUUpdater::Cycle {
    SPUUpdateCheck kind;
    std::optional<Url> feed;
    std::optional<SUError> feedError;
    std::stop_source transfer;  // ends transfers: the updater's end, or a driver's cancellation
    // A scheduled check of a host that updates automatically: no driver call at all.
    bool silent = false;
    // Worker only: set once the user has seen the cycle, whose failure is then shown to the user,
    // whatever its kind, rather than left to the log behind an open window.
    bool shown = false;
    std::atomic<bool> finished{false};
    // An update staged for the app's end that the user's check gives way to; the worker lets go of
    // it before anything else, as that touches the app's folder.
    std::shared_ptr<Pending> replaced;
};

struct SPUUpdater::Scheduled {
    SUUpdateSchedule plan;
    std::function<void()> cancelTimer;
};

// An update downloaded, checked and flushed to disk by a silent cycle, staged beside the app until it
// quits. It keeps the bundle's lock, so no other update starts meanwhile.
struct SPUUpdater::Pending {
    std::shared_ptr<Staging> staging;
    std::filesystem::path app;
    std::string version;
    std::string displayVersion;
    std::optional<SUBundleLock> lock;
};

// What a cycle's worker reads and calls. Each worker holds it until it returns, so a worker left
// waiting on a folder that no longer answers ends by itself after the updater. Posted work runs
// only while `gone_` is not requested, and the updater's end requests it on the main thread, where
// posted work runs: nothing reaches the updater, its driver or its delegate afterwards.
class SPUUpdater::Core {
public:
    Core(SPUUpdater& owner, Bundle host, Bundle application, SPUUserDriver& driver,
         SPUUpdaterDelegate* delegate, Env env);

    void run(const std::shared_ptr<Cycle>& cycle);
    // Tells the observer at once, or from a worker through the main thread.
    void setCanCheck(bool value, bool fromWorker);
    // Whether the bundle replaced is the running application's.
    bool updatesItself() const;
    // SUUpdateValidator::validate with this updater's seal rules.
    void validate(const std::filesystem::path& app, const Bundle& host, const std::string& version) const;

    SPUUpdater& owner_;  // reached only in posted work, so only while the updater lives
    const Bundle host_;
    const Bundle application_;
    SPUUserDriver& driver_;
    SPUUpdaterDelegate* const delegate_;
    const Logger log_;
    const Env env_;
    // The updater is going away: nothing may be called any more.
    std::stop_source gone_;
    // The removal of what an interrupted update left beside the app, started by startUpdater through
    // the place layer; the first cycle that is not stopped during that wait waits for it, up to the
    // layer's bound, before it reads there itself (tidyWaited_, under tidyMutex_).
    std::optional<PlaceReader::Pending<bool>> tidied_;
    std::mutex tidyMutex_;
    bool tidyWaited_ = false;
    // Set by that removal as it ends.
    const std::shared_ptr<std::atomic<bool>> tidyEnded_ = std::make_shared<std::atomic<bool>>(false);
    std::atomic<bool> canCheck_{false};
    std::mutex observerMutex_;
    std::function<void(bool)> observer_;

private:
    // Posts driver calls of a cycle that shows its work; drops them for a silent one.
    void postUnlessSilent(const std::shared_ptr<Cycle>& cycle, std::function<void()> work) const;
    void post(std::function<void()> work) const;
    template <class Work>
    auto ask(Work work) const;
    template <class T, class Show>
    T waitForDriver(T fallback, Show show) const;

    void perform(const std::shared_ptr<Cycle>& cycle);
    void install(const std::shared_ptr<Cycle>& cycle, const Bundle& host, const SUAppcastItem& item);
    std::filesystem::path download(const std::shared_ptr<Cycle>& cycle, const SUAppcastItem& item,
                                   const std::filesystem::path& staging, std::string_view extension);
    void fail(const std::shared_ptr<Cycle>& cycle, const SUError& error);
    void endDismissed(const std::shared_ptr<Cycle>& cycle);
    void finish(const std::shared_ptr<Cycle>& cycle, const std::optional<SUError>& error);
    void checkStop(const Cycle& cycle) const;
};

SPUUpdater::Core::Core(SPUUpdater& owner, Bundle host, Bundle application, SPUUserDriver& driver,
                       SPUUpdaterDelegate* delegate, Env env)
    : owner_(owner),
      host_(std::move(host)),
      application_(std::move(application)),
      driver_(driver),
      delegate_(delegate),
      log_(host_.identifier().value_or(""), "update"),
      env_([&] {
          if (!env.mainThread) env.mainThread = inlineExecutor();
          return std::move(env);
      }()) {}

SPUUpdater::SPUUpdater(Bundle hostBundle, Bundle applicationBundle, SPUUserDriver& userDriver,
                       SPUUpdaterDelegate* delegate, Env env)
    : core_(std::make_shared<Core>(*this, std::move(hostBundle), std::move(applicationBundle), userDriver,
                                   delegate, std::move(env))) {}

SPUUpdater::~SPUUpdater() {
    if (scheduled_ && scheduled_->cancelTimer) scheduled_->cancelTimer();
    scheduled_.reset();
    core_->gone_.request_stop();
    if (cycle_) cycle_->transfer.request_stop();
    // Let go of on a thread of its own: removing the staging folder and releasing the lock touch the
    // app's folder, which may no longer answer.
    if (pending_)
        std::thread([pending = std::exchange(pending_, nullptr)]() mutable { pending.reset(); }).detach();
}

bool SPUUpdater::canCheckForUpdates() const {
    return core_->canCheck_;
}

const Bundle& SPUUpdater::hostBundle() const {
    return core_->host_;
}

Url SPUUpdater::feedURL() {
    auto text = core_->delegate_ ? core_->delegate_->feedURLStringForUpdater(*this) : std::nullopt;
    if (!text) text = core_->host_.infoString("SUFeedURL");
    const auto parsed = text ? Url::parse(*text) : std::nullopt;
    if (!parsed) throw SUError::sparkle(SUError::invalidFeedURL, "The app has no valid update feed address.");
    if (parsed->scheme() != "https")
        throw SUError::sparkle(SUError::insecureFeedURL, "The app's update feed address does not use HTTPS.");
    return *parsed;
}

std::optional<SUError> SPUUpdater::startUpdater() {
    if (started_) return std::nullopt;
    const auto& host = core_->host_;
    if (!host.identifier() || host.identifier()->empty())
        return SUError::sparkle(SUError::invalidHostBundleIdentifier, "The app has no bundle identifier.");
    try {
        feedURL();
    } catch (const SUError& error) {
        return error;
    }
    if (!publicKey(host))
        return SUError::sparkle(SUError::noPublicKey,
                                "The app has no usable public key (SUPublicEDKey) for its updates.");
    const auto& app = core_->application_.path();
    core_->tidied_ = core_->env_.places->start<bool>(
        ReadKind::updateLeftovers, app,
        [app, log = core_->log_, remove = core_->env_.removeLeftovers, ended = core_->tidyEnded_] {
            // A folder the user cannot write to holds no leftovers of ours, and its app can still be
            // checked; an update of it fails later, when it needs the folder.
            try {
                if (remove)
                    remove(app);
                else if (auto lock = SUBundleLock::tryAcquire(app))
                    SUInstaller::cleanLeftovers(app);
            } catch (const std::system_error&) {
            } catch (const SUError& error) {
                log.error("What an interrupted update left behind stays: {}", error.message());
            }
            *ended = true;
            return true;
        });
    started_ = true;
    core_->setCanCheck(true, false);
    if (core_->env_.schedule) startSchedule();
    return std::nullopt;
}

void SPUUpdater::startSchedule() {
    const auto& schedule = *core_->env_.schedule;
    scheduled_ =
        std::make_shared<Scheduled>(Scheduled{SUUpdateSchedule(core_->host_, schedule.defaults), {}});
    std::weak_ptr<Scheduled> weak = scheduled_;
    if (schedule.atQuit)
        schedule.atQuit([this, weak](std::function<void()> done) {
            if (weak.lock())
                installPending(std::move(done));
            else
                done();
        });
    const bool launchedBefore = scheduled_->plan.markLaunch();
    // A first launch is left in peace: the interval counts from it.
    if (const auto now = schedule.now(); !launchedBefore && !scheduled_->plan.lastCheck(now))
        scheduled_->plan.setLastCheck(now);
    // Checks on a yes, asks while no one has said, and does neither on a no.
    const auto automatic = scheduled_->plan.automaticChecks();
    if (automatic.value_or(false)) {
        scheduleNext(launchDelay);
    } else if (!automatic && launchedBefore) {
        scheduled_->cancelTimer = schedule.after(launchDelay, [this, weak] {
            if (weak.lock()) askPermission();
        });
    }
}

void SPUUpdater::askPermission() {
    std::weak_ptr<Scheduled> weak = scheduled_;
    core_->driver_.showUpdatePermissionRequest(
        [this, weak, main = core_->env_.mainThread](SUUpdatePermissionResponse answer) {
            main([this, weak, answer] {
                if (!weak.lock()) return;
                scheduled_->plan.setAutomaticChecks(answer.automaticUpdateChecks);
                scheduleNext(std::chrono::milliseconds(0));
            });
        });
}

void SPUUpdater::scheduleNext(std::chrono::milliseconds floor) {
    if (!scheduled_) return;
    if (scheduled_->cancelTimer) std::exchange(scheduled_->cancelTimer, nullptr)();
    if (!scheduled_->plan.automaticChecks().value_or(false)) return;
    const auto& schedule = *core_->env_.schedule;
    const auto wait = scheduled_->plan.untilDue(schedule.now(), floor);
    std::weak_ptr<Scheduled> weak = scheduled_;
    scheduled_->cancelTimer =
        schedule.after(std::min<std::chrono::milliseconds>(wait, wallClockPoll), [this, weak] {
            if (!weak.lock()) return;
            if (scheduled_->plan.untilDue(core_->env_.schedule->now(), std::chrono::milliseconds(0)) >
                std::chrono::milliseconds(0))
                scheduleNext(std::chrono::milliseconds(0));
            else
                scheduledCheck();
        });
}

// A running cycle schedules the next check as it ends; a staged update waits for the app's end,
// and checking again before then would only find it again.
void SPUUpdater::scheduledCheck() {
    if (cycle_ && !cycle_->finished) return;
    if (pending_) return;
    startCycle(SPUUpdateCheck::updatesInBackground);
}

void SPUUpdater::installPending(std::function<void()> done) {
    if (!pending_) return done();
    quitStarted_ = true;
    // The update was checked and flushed to disk as it was staged: what is left is one exchange,
    // well within the application's bounded end. Off the main thread all the same, so the windows keep
    // answering should the app's folder stop answering.
    std::thread([core = core_, pending = std::exchange(pending_, nullptr), done = std::move(done)]() mutable {
        try {
            SUInstaller::exchange(pending->app, core->application_.path(), pending->version);
            core->log_.notice("{} {} was installed as it quit", AppBundle::displayName(core->host_),
                              pending->displayVersion);
        } catch (const std::system_error& error) {
            core->log_.error("{} {} could not be installed as it quit: {}",
                             AppBundle::displayName(core->host_), pending->displayVersion, error.what());
        }
        done();
        // The old copy, left in the staging folder, and the lock go after the application has heard:
        // should it end first, the next launch removes them with the leftovers.
        pending.reset();
    }).detach();
}

void SPUUpdater::checkForUpdates() {
    startCycle(SPUUpdateCheck::updates);
}

void SPUUpdater::checkForUpdateInformation() {
    startCycle(SPUUpdateCheck::updateInformation);
}

void SPUUpdater::onCanCheckForUpdatesChange(std::function<void(bool)> observer) {
    std::lock_guard lock(core_->observerMutex_);
    core_->observer_ = std::move(observer);
}

void SPUUpdater::Core::setCanCheck(bool value, bool fromWorker) {
    canCheck_ = value;
    std::function<void(bool)> observer;
    {
        std::lock_guard lock(observerMutex_);
        observer = observer_;
    }
    if (!observer) return;
    if (fromWorker)
        post([observer, value] { observer(value); });
    else
        observer(value);
}

void SPUUpdater::startCycle(SPUUpdateCheck kind) {
    if (!started_ || quitStarted_) return;
    if (cycle_ && !cycle_->finished) {
        if (kind == SPUUpdateCheck::updates) core_->driver_.showUpdateInFocus();
        return;
    }
    auto cycle = std::make_shared<Cycle>();
    cycle->kind = kind;
    if (scheduled_ && kind != SPUUpdateCheck::updateInformation) {
        // The user's check starts afresh: an update staged for the app's end gives way to it.
        if (kind == SPUUpdateCheck::updates) cycle->replaced = std::exchange(pending_, nullptr);
        scheduled_->plan.setLastCheck(core_->env_.schedule->now());
        cycle->silent =
            kind == SPUUpdateCheck::updatesInBackground && scheduled_->plan.automaticallyUpdates();
    }
    try {
        cycle->feed = feedURL();
    } catch (const SUError& error) {
        cycle->feedError = error;
    }
    cycle_ = cycle;
    core_->setCanCheck(false, false);
    // Never joined: the last cycle's worker may still be letting go of its staging folder, on a
    // folder that no longer answers, and this is the main thread. This worker, like the others the
    // updater detaches (the update put in place at the quit, a staged update let go of), may so
    // outlive the updater, safely: it holds the Core, and with it the environment, whose closures
    // hold what they reach; the updater, its driver and its delegate it reaches only through posted
    // work, which runs only while the updater lives (gone_).
    std::thread([core = core_, cycle] { core->run(cycle); }).detach();
}

void SPUUpdater::Core::postUnlessSilent(const std::shared_ptr<Cycle>& cycle,
                                        std::function<void()> work) const {
    if (!cycle->silent) post(std::move(work));
}

// Checked again where the work runs: the updater may go while the work waits there. A worker that
// outlives the updater does not even reach the main thread's queue, which may be ending with it.
void SPUUpdater::Core::post(std::function<void()> work) const {
    if (gone_.stop_requested()) return;
    env_.mainThread([gone = gone_.get_token(), work = std::move(work)] {
        if (!gone.stop_requested()) work();
    });
}

template <class Work>
auto SPUUpdater::Core::ask(Work work) const {
    Answer<decltype(work())> answer;
    post([answer, work] { answer.set(work()); });
    auto value = answer.wait(gone_.get_token());
    if (!value) throw Stopped{};
    return std::move(*value);
}

template <class T, class Show>
T SPUUpdater::Core::waitForDriver(T fallback, Show show) const {
    Answer<T> answer;
    post([reply = answer.reply(fallback), show]() mutable { show(std::move(reply)); });
    auto value = answer.wait(gone_.get_token());
    if (!value) throw Stopped{};
    return *value;
}

void SPUUpdater::Core::checkStop(const Cycle& cycle) const {
    if (gone_.stop_requested()) throw Stopped{};
    if (cycle.transfer.stop_requested()) throw Dismissed{};
}

void SPUUpdater::Core::run(const std::shared_ptr<Cycle>& cycle) {
    cycle->replaced.reset();
    try {
        try {
            perform(cycle);
        } catch (const Dismissed&) {
            endDismissed(cycle);
        } catch (const SUError& error) {
            fail(cycle, error);
        } catch (const std::exception& error) {
            fail(cycle, SUError::sparkle(SUError::fileCopyFailure,
                                         std::string("The update could not be installed: ") + error.what()));
        }
    } catch (const Stopped&) {
        return;
    }
}

// The cycle counts as over before its end is reported, so the delegate may start the next one
// from that report; nothing of the updater's state is touched afterwards.
void SPUUpdater::Core::finish(const std::shared_ptr<Cycle>& cycle, const std::optional<SUError>& error) {
    cycle->finished = true;
    setCanCheck(true, true);
    post([this] { owner_.scheduleNext(std::chrono::milliseconds(0)); });
    post([this, error, kind = cycle->kind] {
        if (delegate_) delegate_->didFinishUpdateCycleForUpdateCheck(owner_, kind, error);
    });
}

bool SPUUpdater::Core::updatesItself() const {
    std::error_code ignored;
    return std::filesystem::equivalent(application_.path(), env_.runningApp.value_or(Bundle::main().path()),
                                       ignored);
}

void SPUUpdater::Core::validate(const std::filesystem::path& app, const Bundle& host,
                                const std::string& version) const {
    SUUpdateValidator::validate(app, host, version, env_.validSigner,
                                updatesItself() ? std::nullopt : env_.makerTeam);
}

void SPUUpdater::Core::fail(const std::shared_ptr<Cycle>& cycle, const SUError& error) {
    post([this, error] {
        if (delegate_) delegate_->didAbortWithError(owner_, error);
    });
    if (cycle->shown)
        waitForDriver(true, [this, error](std::function<void(bool)> reply) {
            driver_.showUpdaterError(error, [reply] { reply(true); });
        });
    else if (cycle->kind == SPUUpdateCheck::updatesInBackground)
        log_.error("The scheduled update check failed: {}", error.message());
    finish(cycle, error);
}

void SPUUpdater::Core::endDismissed(const std::shared_ptr<Cycle>& cycle) {
    postUnlessSilent(cycle, [this] { driver_.dismissUpdateInstallation(); });
    finish(cycle, std::nullopt);
}

void SPUUpdater::Core::perform(const std::shared_ptr<Cycle>& cycle) {
    const auto kind = cycle->kind;
    if (kind == SPUUpdateCheck::updates) {
        cycle->shown = true;
        post([this, cycle] {
            driver_.showUserInitiatedUpdateCheck([cycle] { cycle->transfer.request_stop(); });
        });
    }
    if (cycle->feedError) throw *cycle->feedError;

    // Waited for once to its end or bound; a cycle stopped meanwhile leaves the wait to the next. Its
    // answer is taken only while it still runs past its bound, which marks the app's folder as not
    // answering: each time a read that ran past its bound is asked for its answer, it marks its place
    // anew, also long after it ended, and the folder answered once it had.
    {
        const std::scoped_lock lock(tidyMutex_);
        if (!tidyWaited_ && tidied_ && tidied_->wait(cycle->transfer.get_token())) {
            tidyWaited_ = true;
            if (!*tidyEnded_) tidied_->get();
        }
    }
    checkStop(*cycle);
    // The host is read again for every cycle: an earlier update may have replaced it. Through the
    // place layer, as the folder may have stopped answering since the updater started: the cycle then
    // ends with the layer's bound rather than with the mount.
    PlaceReader::Unanswered unanswered;
    const auto host = env_.places->open(host_.path(), &unanswered);
    if (!unanswered.empty())
        throw SUError::sparkle(SUError::invalidUpdater, "The folder of " + host_.path().string() +
                                                            " does not answer. Try again later.");
    if (!host) throw SUError::sparkle(SUError::invalidUpdater, "The app is no longer where it was.");
    if (!publicKey(*host))
        throw SUError::sparkle(SUError::noPublicKey,
                               "The app has no usable public key (SUPublicEDKey) for its updates.");
    const auto running = host->infoString("CFBundleVersion").value_or("0");

    if (!env_.fetch) throw SUError::sparkle(SUError::invalidUpdater, "The updater has no network access.");
    std::string body;
    try {
        body = env_.fetch(*cycle->feed, appcastLimit, cycle->transfer.get_token());
    } catch (const SUError& error) {
        checkStop(*cycle);
        throw downloadError(error, "An error occurred while retrieving the update feed");
    }
    checkStop(*cycle);
    // Shared with the main thread, which may still be asking the delegate when an abort ends the wait.
    const auto appcast = std::make_shared<const SUAppcast>(SUAppcast::parse(body));

    auto chosen = ask([this, appcast] {
        return delegate_ ? delegate_->bestValidUpdateInAppcast(*appcast, owner_) : std::nullopt;
    });
    if (!chosen) chosen = defaultChoice(*appcast, running);

    if (!chosen) {
        const auto none = SUError::sparkle(
            SUError::noUpdate, "No newer version of " + AppBundle::displayName(*host) + " is available.");
        post([this, none] {
            if (delegate_) delegate_->updaterDidNotFindUpdate(owner_, none);
        });
        if (kind == SPUUpdateCheck::updates)
            waitForDriver(true, [this, none](std::function<void(bool)> reply) {
                driver_.showUpdateNotFound(none, [reply] { reply(true); });
            });
        if (kind == SPUUpdateCheck::updatesInBackground)
            log_.info("The scheduled update check: {}", none.message());
        finish(cycle, none);
        return;
    }

    const auto item = *chosen;
    post([this, item] {
        if (delegate_) delegate_->didFindValidUpdate(owner_, item);
    });
    if (kind == SPUUpdateCheck::updateInformation) {
        finish(cycle, std::nullopt);
        return;
    }

    auto [proceed, refusal] = ask([this, item, kind] {
        std::optional<SUError> error;
        const bool answer = delegate_ ? delegate_->shouldProceedWithUpdate(owner_, item, kind, error) : true;
        return std::pair(answer, error);
    });
    if (!proceed)
        throw refusal.value_or(SUError::sparkle(SUError::installationCanceled, "The update was cancelled."));

    const SPUUserUpdateState state{SPUUserUpdateState::Stage::notDownloaded, kind == SPUUpdateCheck::updates};
    auto choice = SPUUserUpdateChoice::install;
    if (!cycle->silent) {
        cycle->shown = true;
        choice = waitForDriver(SPUUserUpdateChoice::dismiss, [this, item, state](SPUUserDriver::Reply reply) {
            driver_.showUpdateFound(item, state, std::move(reply));
        });
    }
    if (choice != SPUUserUpdateChoice::install) throw Dismissed{};
    install(cycle, *host, item);
}

std::filesystem::path SPUUpdater::Core::download(const std::shared_ptr<Cycle>& cycle,
                                                 const SUAppcastItem& item,
                                                 const std::filesystem::path& staging,
                                                 std::string_view extension) {
    const auto archive = staging / ("update" + std::string(extension));
    const auto file = FileDescriptor::open(archive, O_WRONLY | O_CREAT | O_EXCL, 0600);

    postUnlessSilent(
        cycle, [this, cycle] { driver_.showDownloadInitiated([cycle] { cycle->transfer.request_stop(); }); });
    bool announced = false;
    const auto announce = [&](std::optional<std::uint64_t> expected) {
        if (announced) return;
        announced = true;
        const auto length = expected.value_or(item.contentLength);
        postUnlessSilent(cycle,
                         [this, length] { driver_.showDownloadDidReceiveExpectedContentLength(length); });
    };
    const auto sink = [&](std::optional<std::uint64_t> expected, std::string_view piece) {
        announce(expected);
        file.writeAll(piece);
        postUnlessSilent(
            cycle, [this, length = piece.size()] { driver_.showDownloadDidReceiveDataOfLength(length); });
    };

    // Compared before adding, so a declared length near 2^64 cannot wrap the sum to a small limit.
    const auto limit = item.contentLength > 0 && item.contentLength < downloadLimit - downloadMargin
                           ? item.contentLength + downloadMargin
                           : downloadLimit;
    if (!env_.download) throw SUError::sparkle(SUError::invalidUpdater, "The updater has no network access.");
    try {
        env_.download(*item.fileURL, limit, sink, cycle->transfer.get_token());
    } catch (const SUError& error) {
        checkStop(*cycle);
        if (error.domain() != SUError::urlDomain) throw;
        throw downloadError(error, "An error occurred while downloading the update");
    }
    checkStop(*cycle);
    announce(std::nullopt);
    if (::fsync(file.get()) != 0) throw std::system_error(errno, std::generic_category(), archive.string());
    return archive;
}

void SPUUpdater::Core::install(const std::shared_ptr<Cycle>& cycle, const Bundle& host,
                               const SUAppcastItem& item) {
    if (!item.fileURL) throw SUError::sparkle(SUError::appcast, "The update has no download address.");
    if (item.fileURL->scheme() != "https")
        throw downloadError(SUError::url(SUError::secureConnectionRequired,
                                         "The download address does not use a secure connection."),
                            "An error occurred while downloading the update");
    const auto [kind, extension] = archiveKind(item);
    const auto signature = item.edSignature ? base64Decode(*item.edSignature) : std::nullopt;
    if (!signature || signature->size() != Ed25519::signatureLength)
        throw SUError::sparkle(SUError::signature, "The update is not signed, so it cannot be checked.");

    const auto target = application_.path();
    auto begun = env_.places->read<std::shared_ptr<Begun>>(ReadKind::updateStaging, target, [target] {
        auto lock = SUBundleLock::tryAcquire(target);
        if (!lock) return std::shared_ptr<Begun>();
        SUInstaller::cleanLeftovers(target);
        auto staging = std::make_shared<Staging>(SUInstaller::makeStaging(target));
        return std::make_shared<Begun>(std::move(*lock), std::move(staging));
    });
    if (!begun)
        throw SUError::sparkle(SUError::installation,
                               "The folder of " + target.string() + " does not answer. Try again later.");
    if (!*begun || (*begun)->taken.exchange(true))
        throw SUError::sparkle(SUError::installation,
                               "An update of " + AppBundle::displayName(host) + " is already under way.");
    std::optional<SUBundleLock> lock(std::move((*begun)->lock));
    const auto staged = (*begun)->staging;
    const auto& staging = *staged;

    const auto archive = download(cycle, item, staging.path(), extension);
    if (!Ed25519::verifyFile(archive, *signature, *publicKey(host)))
        throw SUError::sparkle(SUError::signature,
                               "The update is improperly signed and could not be validated.");

    postUnlessSilent(cycle, [this] {
        driver_.showDownloadDidStartExtractingUpdate();
        driver_.showExtractionReceivedProgress(0.0);
    });
    if (!env_.extract) throw SUError::sparkle(SUError::unarchiving, "The updater cannot extract updates.");
    std::filesystem::path app;
    try {
        app = env_.extract(archive, kind, staging.path() / "work", cycle->transfer.get_token());
    } catch (const SUError&) {
        checkStop(*cycle);
        throw;
    } catch (const std::exception& error) {
        checkStop(*cycle);
        throw SUError::sparkle(SUError::unarchiving,
                               std::string("The update could not be extracted: ") + error.what());
    }
    checkStop(*cycle);
    postUnlessSilent(cycle, [this] { driver_.showExtractionReceivedProgress(1.0); });
    if (!isInside(app, staging.path()) || SUUpdateValidator::singleApp(app.parent_path()) != app)
        throw SUError::sparkle(SUError::unarchiving, "The update does not hold exactly one app.");
    validate(app, host, item.versionString);

    if (cycle->silent) {
        // Flushed now, while the app runs, so that its quit has only the exchange left to do. The
        // staging folder is this user's alone (0700): what could change the checked copy there could
        // change the installed one as well.
        SUInstaller::flush(staging.path());
        auto pending = std::make_shared<Pending>(
            Pending{std::move(staged), app, item.versionString, item.displayVersionString, std::move(lock)});
        post([this, pending] {
            owner_.pending_ = pending;
            log_.notice("{} {} is ready and will be installed when it quits", AppBundle::displayName(host_),
                        pending->displayVersion);
        });
        finish(cycle, std::nullopt);
        return;
    }

    const auto ready = waitForDriver(SPUUserUpdateChoice::dismiss, [this](SPUUserDriver::Reply reply) {
        driver_.showReadyToInstallAndRelaunch(std::move(reply));
    });
    if (ready != SPUUserUpdateChoice::install) throw Dismissed{};

    const bool self = updatesItself();
    post([this, self] { driver_.showInstallingUpdate(!self, [] {}); });
    // Right before the swap: once the updater has gone, none starts.
    checkStop(*cycle);
    try {
        SUInstaller::swap(app, target, staging.path(), item.versionString);
    } catch (const std::system_error& error) {
        throw SUError::sparkle(SUError::fileCopyFailure,
                               std::string("The update could not be put in place: ") + error.what());
    }
    lock.reset();

    const bool relaunched = self && env_.relaunch;
    waitForDriver(true, [this, relaunched](std::function<void(bool)> reply) {
        driver_.showUpdateInstalledAndRelaunched(relaunched, [reply] { reply(true); });
    });
    post([this] { driver_.dismissUpdateInstallation(); });
    finish(cycle, std::nullopt);
    if (relaunched) post([this, target] { env_.relaunch(target); });
}

}  // namespace platform
