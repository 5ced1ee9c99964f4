#include "Platform/Sparkle/SPUUpdater.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <compare>
#include <condition_variable>
#include <latch>
#include <system_error>

#include "Platform/Bundle/AppBundle.h"
#include "Platform/Crypto/Base64.h"
#include "Platform/Crypto/Ed25519.h"
#include "Platform/Files/FileDescriptor.h"
#include "Platform/Files/RemoveTree.h"
#include "Platform/Sparkle/SUBundleLock.h"
#include "Platform/Sparkle/SUInstaller.h"
#include "Platform/Sparkle/SUStandardVersionComparator.h"
#include "Platform/Sparkle/SUUpdateSchedule.h"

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

}  // namespace

struct SPUUpdater::Cycle {
    SPUUpdateCheck kind;
    std::optional<Url> feed;
    std::optional<SUError> feedError;
    std::stop_source abort;     // the updater is going away: nothing may be called any more
    std::stop_source transfer;  // ends transfers: an abort, or a driver's cancellation
    // A scheduled check of a host that updates automatically: no driver call at all.
    bool silent = false;
    // Worker only: set once the user has seen the cycle, whose failure is then shown to the user,
    // whatever its kind, rather than left to the log behind an open window.
    bool shown = false;
    std::atomic<bool> finished{false};
    // Opened once `worker_` holds the cycle's thread: the cycle's end may start the next cycle on
    // that very thread, which then moves `worker_`, so the thread must not run before it is held.
    std::latch held{1};
};

struct SPUUpdater::Scheduled {
    SUUpdateSchedule plan;
    std::function<void()> cancelTimer;
};

// An update downloaded and checked by a silent cycle, staged beside the app until it quits. It
// keeps the bundle's lock, so no other update starts meanwhile, and the host it was checked against.
struct SPUUpdater::Pending {
    std::shared_ptr<Staging> staging;
    Bundle host;
    std::filesystem::path app;
    std::string version;
    std::string displayVersion;
    std::optional<SUBundleLock> lock;
};

SPUUpdater::SPUUpdater(Bundle hostBundle, Bundle applicationBundle, SPUUserDriver& userDriver,
                       SPUUpdaterDelegate* delegate, Env env)
    : host_(std::move(hostBundle)),
      application_(std::move(applicationBundle)),
      driver_(userDriver),
      delegate_(delegate),
      log_(host_.identifier().value_or(""), "update"),
      env_([&] {
          if (!env.mainThread) env.mainThread = inlineExecutor();
          return std::move(env);
      }()) {}

SPUUpdater::~SPUUpdater() {
    if (scheduled_ && scheduled_->cancelTimer) scheduled_->cancelTimer();
    scheduled_.reset();
    if (cycle_) {
        cycle_->abort.request_stop();
        cycle_->transfer.request_stop();
    }
    if (worker_.joinable()) worker_.join();
    if (ended_.joinable()) ended_.join();
    if (quitting_.joinable()) quitting_.join();
}

Url SPUUpdater::feedURL() {
    auto text = delegate_ ? delegate_->feedURLStringForUpdater(*this) : std::nullopt;
    if (!text) text = host_.infoString("SUFeedURL");
    const auto parsed = text ? Url::parse(*text) : std::nullopt;
    if (!parsed) throw SUError::sparkle(SUError::invalidFeedURL, "The app has no valid update feed address.");
    if (parsed->scheme() != "https")
        throw SUError::sparkle(SUError::insecureFeedURL, "The app's update feed address does not use HTTPS.");
    return *parsed;
}

std::optional<SUError> SPUUpdater::startUpdater() {
    if (started_) return std::nullopt;
    if (!host_.identifier() || host_.identifier()->empty())
        return SUError::sparkle(SUError::invalidHostBundleIdentifier, "The app has no bundle identifier.");
    try {
        feedURL();
    } catch (const SUError& error) {
        return error;
    }
    if (!publicKey(host_))
        return SUError::sparkle(SUError::noPublicKey,
                                "The app has no usable public key (SUPublicEDKey) for its updates.");
    tidied_ = PlaceReader::live().start<bool>(
        "update leftovers", application_.path(), [app = application_.path(), log = log_] {
            // A folder the user cannot write to holds no leftovers of ours, and its app can still be
            // checked; an update of it fails later, when it needs the folder.
            try {
                if (auto lock = SUBundleLock::tryAcquire(app)) SUInstaller::cleanLeftovers(app);
            } catch (const std::system_error&) {
            } catch (const SUError& error) {
                log.error("What an interrupted update left behind stays: {}", error.message());
            }
            return true;
        });
    started_ = true;
    setCanCheck(true, nullptr);
    if (env_.schedule) startSchedule();
    return std::nullopt;
}

void SPUUpdater::startSchedule() {
    scheduled_ = std::make_shared<Scheduled>(Scheduled{SUUpdateSchedule(host_, env_.schedule->defaults), {}});
    std::weak_ptr<Scheduled> weak = scheduled_;
    if (env_.schedule->atQuit)
        env_.schedule->atQuit([this, weak](std::function<void()> done) {
            if (weak.lock())
                installPending(std::move(done));
            else
                done();
        });
    const bool launchedBefore = scheduled_->plan.markLaunch();
    // A first launch is left in peace: the interval counts from it.
    if (const auto now = env_.schedule->now(); !launchedBefore && !scheduled_->plan.lastCheck(now))
        scheduled_->plan.setLastCheck(now);
    // Checks on a yes, asks while no one has said, and does neither on a no.
    const auto automatic = scheduled_->plan.automaticChecks();
    if (automatic.value_or(false)) {
        scheduleNext(launchDelay);
    } else if (!automatic && launchedBefore) {
        scheduled_->cancelTimer = env_.schedule->after(launchDelay, [this, weak] {
            if (weak.lock()) askPermission();
        });
    }
}

void SPUUpdater::askPermission() {
    std::weak_ptr<Scheduled> weak = scheduled_;
    driver_.showUpdatePermissionRequest(
        [this, weak, main = env_.mainThread](SUUpdatePermissionResponse answer) {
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
    const auto wait = scheduled_->plan.untilDue(env_.schedule->now(), floor);
    std::weak_ptr<Scheduled> weak = scheduled_;
    scheduled_->cancelTimer =
        env_.schedule->after(std::min<std::chrono::milliseconds>(wait, wallClockPoll), [this, weak] {
            if (!weak.lock()) return;
            if (scheduled_->plan.untilDue(env_.schedule->now(), std::chrono::milliseconds(0)) >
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
    // The check hashes every file of the bundle, seconds for a large one: the main thread stays free
    // meanwhile, so the application's windows keep answering until the quit goes on.
    quitting_ = std::jthread([this, pending = std::exchange(pending_, nullptr),
                              done = std::move(done)]() mutable {
        const auto failed = [&](const char* why) {
            log_.error("{} {} could not be installed as it quit: {}", AppBundle::displayName(host_),
                       pending->displayVersion, why);
        };
        try {
            // Checked again right before the swap: the staged files may have changed since the check.
            validate(pending->app, pending->host, pending->version);
            SUInstaller::swap(pending->app, application_.path(), pending->staging->path(), pending->version);
            log_.notice("{} {} was installed as it quit", AppBundle::displayName(host_),
                        pending->displayVersion);
        } catch (const SUError& error) {
            failed(error.what());
        } catch (const std::system_error& error) {
            failed(error.what());
        }
        // The staging folder and the lock go before the application ends.
        pending.reset();
        done();
    });
}

void SPUUpdater::checkForUpdates() {
    startCycle(SPUUpdateCheck::updates);
}

void SPUUpdater::checkForUpdateInformation() {
    startCycle(SPUUpdateCheck::updateInformation);
}

void SPUUpdater::onCanCheckForUpdatesChange(std::function<void(bool)> observer) {
    std::lock_guard lock(observerMutex_);
    observer_ = std::move(observer);
}

void SPUUpdater::setCanCheck(bool value, const std::shared_ptr<Cycle>& from) {
    canCheck_ = value;
    std::function<void(bool)> observer;
    {
        std::lock_guard lock(observerMutex_);
        observer = observer_;
    }
    if (!observer) return;
    if (from)
        post(from, [observer, value] { observer(value); });
    else
        observer(value);
}

void SPUUpdater::startCycle(SPUUpdateCheck kind) {
    if (!started_ || quitStarted_) return;
    if (cycle_ && !cycle_->finished) {
        if (kind == SPUUpdateCheck::updates) driver_.showUpdateInFocus();
        return;
    }
    // A delegate that starts the next cycle from the end of the last one, on an inline executor,
    // runs on that cycle's worker, which cannot join itself: it is kept until it has returned.
    if (ended_.joinable() && ended_.get_id() != std::this_thread::get_id()) ended_.join();
    if (worker_.joinable()) {
        if (worker_.get_id() == std::this_thread::get_id())
            ended_ = std::move(worker_);
        else
            worker_.join();
    }
    auto cycle = std::make_shared<Cycle>();
    cycle->kind = kind;
    if (scheduled_ && kind != SPUUpdateCheck::updateInformation) {
        // The user's check starts afresh: an update staged for the app's end gives way to it.
        if (kind == SPUUpdateCheck::updates) pending_.reset();
        scheduled_->plan.setLastCheck(env_.schedule->now());
        cycle->silent =
            kind == SPUUpdateCheck::updatesInBackground && scheduled_->plan.automaticallyUpdates();
    }
    try {
        cycle->feed = feedURL();
    } catch (const SUError& error) {
        cycle->feedError = error;
    }
    cycle_ = cycle;
    setCanCheck(false, nullptr);
    worker_ = std::jthread([this, cycle] {
        cycle->held.wait();
        run(cycle);
    });
    cycle->held.count_down();
}

void SPUUpdater::postUnlessSilent(const std::shared_ptr<Cycle>& cycle, std::function<void()> work) const {
    if (!cycle->silent) post(cycle, std::move(work));
}

void SPUUpdater::post(const std::shared_ptr<Cycle>& cycle, std::function<void()> work) const {
    env_.mainThread([cycle, work = std::move(work)] {
        if (!cycle->abort.stop_requested()) work();
    });
}

template <class Work>
auto SPUUpdater::ask(const std::shared_ptr<Cycle>& cycle, Work work) const {
    Answer<decltype(work())> answer;
    post(cycle, [answer, work] { answer.set(work()); });
    auto value = answer.wait(cycle->abort.get_token());
    if (!value) throw Stopped{};
    return std::move(*value);
}

template <class T, class Show>
T SPUUpdater::waitForDriver(const std::shared_ptr<Cycle>& cycle, T fallback, Show show) const {
    Answer<T> answer;
    post(cycle, [reply = answer.reply(fallback), show]() mutable { show(std::move(reply)); });
    auto value = answer.wait(cycle->abort.get_token());
    if (!value) throw Stopped{};
    return *value;
}

void SPUUpdater::checkStop(const Cycle& cycle) {
    if (cycle.abort.stop_requested()) throw Stopped{};
    if (cycle.transfer.stop_requested()) throw Dismissed{};
}

void SPUUpdater::run(const std::shared_ptr<Cycle>& cycle) {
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
void SPUUpdater::finish(const std::shared_ptr<Cycle>& cycle, const std::optional<SUError>& error) {
    cycle->finished = true;
    setCanCheck(true, cycle);
    post(cycle, [this] { scheduleNext(std::chrono::milliseconds(0)); });
    post(cycle, [this, error, kind = cycle->kind] {
        if (delegate_) delegate_->didFinishUpdateCycleForUpdateCheck(*this, kind, error);
    });
}

bool SPUUpdater::updatesItself() const {
    std::error_code ignored;
    return std::filesystem::equivalent(application_.path(), env_.runningApp.value_or(Bundle::main().path()),
                                       ignored);
}

void SPUUpdater::validate(const std::filesystem::path& app, const Bundle& host,
                          const std::string& version) const {
    SUUpdateValidator::validate(app, host, version, env_.validSigner,
                                updatesItself() ? std::nullopt : env_.makerTeam);
}

void SPUUpdater::fail(const std::shared_ptr<Cycle>& cycle, const SUError& error) {
    post(cycle, [this, error] {
        if (delegate_) delegate_->didAbortWithError(*this, error);
    });
    if (cycle->shown)
        waitForDriver(cycle, true, [this, error](std::function<void(bool)> reply) {
            driver_.showUpdaterError(error, [reply] { reply(true); });
        });
    else if (cycle->kind == SPUUpdateCheck::updatesInBackground)
        log_.error("The scheduled update check failed: {}", error.message());
    finish(cycle, error);
}

void SPUUpdater::endDismissed(const std::shared_ptr<Cycle>& cycle) {
    postUnlessSilent(cycle, [this] { driver_.dismissUpdateInstallation(); });
    finish(cycle, std::nullopt);
}

void SPUUpdater::perform(const std::shared_ptr<Cycle>& cycle) {
    const auto kind = cycle->kind;
    if (kind == SPUUpdateCheck::updates) {
        cycle->shown = true;
        post(cycle, [this, cycle] {
            driver_.showUserInitiatedUpdateCheck([cycle] { cycle->transfer.request_stop(); });
        });
    }
    if (cycle->feedError) throw *cycle->feedError;

    // The host is read again for every cycle: an earlier update may have replaced it. Through the
    // place layer, as the folder may have stopped answering since the updater started: the cycle then
    // ends with the layer's bound, and whoever ends the updater does not wait on its worker for good.
    if (tidied_) tidied_->get();
    PlaceReader::Unanswered unanswered;
    const auto host = PlaceReader::live().open(host_.path(), &unanswered);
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

    auto chosen = ask(cycle, [this, appcast] {
        return delegate_ ? delegate_->bestValidUpdateInAppcast(*appcast, *this) : std::nullopt;
    });
    if (!chosen) chosen = defaultChoice(*appcast, running);

    if (!chosen) {
        const auto none = SUError::sparkle(
            SUError::noUpdate, "No newer version of " + AppBundle::displayName(*host) + " is available.");
        post(cycle, [this, none] {
            if (delegate_) delegate_->updaterDidNotFindUpdate(*this, none);
        });
        if (kind == SPUUpdateCheck::updates)
            waitForDriver(cycle, true, [this, none](std::function<void(bool)> reply) {
                driver_.showUpdateNotFound(none, [reply] { reply(true); });
            });
        if (kind == SPUUpdateCheck::updatesInBackground)
            log_.info("The scheduled update check: {}", none.message());
        finish(cycle, none);
        return;
    }

    const auto item = *chosen;
    post(cycle, [this, item] {
        if (delegate_) delegate_->didFindValidUpdate(*this, item);
    });
    if (kind == SPUUpdateCheck::updateInformation) {
        finish(cycle, std::nullopt);
        return;
    }

    auto [proceed, refusal] = ask(cycle, [this, item, kind] {
        std::optional<SUError> error;
        const bool answer = delegate_ ? delegate_->shouldProceedWithUpdate(*this, item, kind, error) : true;
        return std::pair(answer, error);
    });
    if (!proceed)
        throw refusal.value_or(SUError::sparkle(SUError::installationCanceled, "The update was cancelled."));

    const SPUUserUpdateState state{SPUUserUpdateState::Stage::notDownloaded, kind == SPUUpdateCheck::updates};
    auto choice = SPUUserUpdateChoice::install;
    if (!cycle->silent) {
        cycle->shown = true;
        choice = waitForDriver(cycle, SPUUserUpdateChoice::dismiss,
                               [this, item, state](SPUUserDriver::Reply reply) {
                                   driver_.showUpdateFound(item, state, std::move(reply));
                               });
    }
    if (choice != SPUUserUpdateChoice::install) throw Dismissed{};
    install(cycle, *host, item);
}

std::filesystem::path SPUUpdater::download(const std::shared_ptr<Cycle>& cycle, const SUAppcastItem& item,
                                           const std::filesystem::path& staging, std::string_view extension) {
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

void SPUUpdater::install(const std::shared_ptr<Cycle>& cycle, const Bundle& host, const SUAppcastItem& item) {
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
    auto begun = PlaceReader::live().read<std::shared_ptr<Begun>>("update staging", target, [target] {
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
        auto pending = std::make_shared<Pending>(Pending{std::move(staged), host, app, item.versionString,
                                                         item.displayVersionString, std::move(lock)});
        post(cycle, [this, pending] {
            pending_ = pending;
            log_.notice("{} {} is ready and will be installed when it quits", AppBundle::displayName(host_),
                        pending->displayVersion);
        });
        finish(cycle, std::nullopt);
        return;
    }

    const auto ready = waitForDriver(cycle, SPUUserUpdateChoice::dismiss, [this](SPUUserDriver::Reply reply) {
        driver_.showReadyToInstallAndRelaunch(std::move(reply));
    });
    if (ready != SPUUserUpdateChoice::install) throw Dismissed{};
    checkStop(*cycle);

    const bool self = updatesItself();
    post(cycle, [this, self] { driver_.showInstallingUpdate(!self, [] {}); });
    try {
        SUInstaller::swap(app, target, staging.path(), item.versionString);
    } catch (const std::system_error& error) {
        throw SUError::sparkle(SUError::fileCopyFailure,
                               std::string("The update could not be put in place: ") + error.what());
    }
    lock.reset();

    const bool relaunched = self && env_.relaunch;
    waitForDriver(cycle, true, [this, relaunched](std::function<void(bool)> reply) {
        driver_.showUpdateInstalledAndRelaunched(relaunched, [reply] { reply(true); });
    });
    post(cycle, [this] { driver_.dismissUpdateInstallation(); });
    finish(cycle, std::nullopt);
    if (relaunched) post(cycle, [this, target] { env_.relaunch(target); });
}

}  // namespace platform
