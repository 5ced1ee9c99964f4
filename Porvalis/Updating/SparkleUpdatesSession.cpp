/*
 * Drives one Sparkle cycle, a probe or an install, from its start to a single reported ending.
 * run() starts the updater, and after a pause check() makes the request and arms a watchdog.
 * Delegate callbacks and the watchdog become events that receive() feeds to the tracker; settle()
 * then hands the tracker's ending to the caller and lets the updater go. The session must be owned
 * by a shared_ptr, since its delayed work finds it through weak_from_this().
 */
#include <utility>
#include <variant>

#include "KestrinKit/Updates/UpdateRules.h"
#include "Platform/Sparkle/SUStandardVersionComparator.h"
#include "Porvalis/Updating/SparkleUpdates.h"

namespace porvalis {
namespace {

// The ending as the log reads it: its case name, a found version in parentheses.
std::string describe(const UpdateTracker::Ending& ending) {
    using E = UpdateTracker::Ending;
    // A new alternative in Ending needs a branch here too, because a lambda that returns
    // std::string must not run off its end.
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, E::Found>) return "found(" + value.version + ")";
            if constexpr (std::is_same_v<T, E::NotFound>) return "notFound";
            if constexpr (std::is_same_v<T, E::Installed>) return "installed";
            if constexpr (std::is_same_v<T, E::Failed>) return "failed";
            if constexpr (std::is_same_v<T, E::AlreadyUpdating>) return "alreadyUpdating";
            if constexpr (std::is_same_v<T, E::Offline>) return "offline";
            if constexpr (std::is_same_v<T, E::Slow>) return "slow";
        },
        ending.value);
}

}  // namespace

SparkleUpdates::Session::Session(bool installing, std::string current, Progress progress,
                                 std::shared_ptr<kestrin::ui::Scheduler> scheduler,
                                 std::shared_ptr<const platform::Logger> log)
    : progress_(std::move(progress)),
      tracker_(installing),
      expected_(installing ? platform::SPUUpdateCheck::updates : platform::SPUUpdateCheck::updateInformation),
      current_(std::move(current)),
      scheduler_(std::move(scheduler)),
      log_(std::move(log)) {}

// The updater goes first: it stops its cycle and calls neither the driver nor this delegate again.
SparkleUpdates::Session::~Session() {
    updater_.reset();
}

SparkleUpdates::CardDriver& SparkleUpdates::Session::driver() {
    if (!driver_) driver_ = std::make_unique<CardDriver>(*this);
    return *driver_;
}

void SparkleUpdates::Session::run(const platform::Bundle& bundle, const std::string& id,
                                  platform::SPUUpdater::Env env, Ended done) {
    id_ = id;
    auto updater = std::make_unique<platform::SPUUpdater>(bundle, bundle, driver(), this, std::move(env));
    // The updater stays local until it has started. On failure done gets nullopt instead of an
    // ending, and no continuation or delayed check is left behind.
    if (const auto error = updater->startUpdater()) {
        log_->error("{}: Sparkle would not start: {}", id_, error->message());
        done(std::nullopt);
        return;
    }
    updater_ = std::move(updater);
    continuation_ = std::move(done);
    // The weak pointer lets the session go during the pause; its check is then skipped.
    scheduler_->after(startPause, [weak = weak_from_this()] {
        if (const auto session = weak.lock()) session->check();
    });
}

void SparkleUpdates::Session::check() {
    if (!updater_) return;
    if (tracker_.installing())
        updater_->checkForUpdates();
    else
        updater_->checkForUpdateInformation();
    // Armed after the request, so its presence tells settle() that the request has returned. If an
    // abort arrives inside checkForUpdates(), settle() holds back while watchdog_ is empty, and
    // the call below finishes the session instead.
    watchdog_ = scheduler_->after(tracker_.watchdog(), [weak = weak_from_this()] {
        const auto session = weak.lock();
        if (!session) return;
        // Set before receive(), because settle() reads it there to choose how the updater is
        // released.
        session->timedOut_ = true;
        session->receive(UpdateEvent::timedOut());
    });
    // A callback made during the check request may have ended the session already.
    settle();
}

void SparkleUpdates::Session::receive(const UpdateEvent& event) {
    const auto before = tracker_.status();
    tracker_.apply(event);
    if (tracker_.status() && tracker_.status() != before) progress_(*tracker_.status());
    settle();
}

void SparkleUpdates::Session::settle() {
    if (!tracker_.ending() || !continuation_ || !watchdog_) return;

    // Taken out first, so an event that arrives during the steps below finds no continuation and
    // changes nothing here.
    const auto done = std::exchange(continuation_, nullptr);
    const auto ending = *tracker_.ending();
    if (watchdog_) watchdog_->cancel();
    log_->info("{} {}: {}", id_, tracker_.installing() ? "update" : "probe", describe(ending));
    if (timedOut_) {
        // A hung cycle is stopped before anyone hears of its end, so no swap can start after it; its
        // worker, which may wait on a copy that no longer answers, ends by itself.
        updater_.reset();
    } else {
        // Not from inside the framework's own callback: released a turn later.
        scheduler_->post([session = shared_from_this()] { session->updater_.reset(); });
    }
    // Comes last, since the caller may drop its session here: done and ending are locals, and no
    // member is read afterwards.
    done(ending);
}

// The network failure may be the error itself or its underlying cause. A URL timeout becomes
// slowCode and other URL errors networkCode, both with the outer error's message; without a URL
// error the original code is kept.
UpdateEvent SparkleUpdates::Session::errorEvent(const platform::SUError& error) {
    const auto* url = error.domain() == platform::SUError::urlDomain ? &error
                      : error.underlying() && error.underlying()->domain() == platform::SUError::urlDomain
                          ? error.underlying().get()
                          : nullptr;
    if (!url) return UpdateEvent::error(error.code(), error.message());
    return UpdateEvent::error(
        url->code() == platform::SUError::timedOut ? UpdateTracker::slowCode : UpdateTracker::networkCode,
        error.message());
}

kestrin::AppcastEntry SparkleUpdates::Session::entry(const platform::SUAppcastItem& item) {
    kestrin::AppcastEntry entry{item.versionString, item.displayVersionString, std::nullopt, item.fileURL};
    if (item.date) entry.day = kestrin::ReleaseDay(*item.date);
    return entry;
}

// The rules work on plain entries, ordered by Sparkle's comparator. The offered entry is matched
// back to its feed item by versionString, and with duplicates the first item wins. Without an
// offer the item is empty, but the pick is still returned.
std::pair<kestrin::UpdatePick, std::optional<platform::SUAppcastItem>> SparkleUpdates::Session::choose(
    const platform::SUAppcast& appcast, const std::string& current) {
    std::vector<kestrin::AppcastEntry> entries;
    for (const auto& item : appcast.items) entries.push_back(entry(item));
    auto pick = kestrin::UpdateRules::pick(entries, current, [](std::string_view a, std::string_view b) {
        return platform::SUStandardVersionComparator::defaultComparator().compareVersion(a, b);
    });
    if (const auto* offered = pick.offered()) {
        for (const auto& item : appcast.items) {
            if (item.versionString == offered->version) return {std::move(pick), item};
        }
    }
    return {std::move(pick), std::nullopt};
}

std::optional<platform::SUAppcastItem> SparkleUpdates::Session::bestValidUpdateInAppcast(
    const platform::SUAppcast& appcast, platform::SPUUpdater&) {
    auto [pick, item] = choose(appcast, current_);
    pick_ = std::move(pick);
    return item;
}

void SparkleUpdates::Session::didFindValidUpdate(platform::SPUUpdater&, const platform::SUAppcastItem& item) {
    receive(UpdateEvent::found(item.displayVersionString));
}

void SparkleUpdates::Session::updaterDidNotFindUpdate(platform::SPUUpdater&, const platform::SUError&) {
    receive(UpdateEvent::notFound());
}

void SparkleUpdates::Session::didAbortWithError(platform::SPUUpdater&, const platform::SUError& error) {
    receive(errorEvent(error));
}

void SparkleUpdates::Session::didFinishUpdateCycleForUpdateCheck(
    platform::SPUUpdater&, platform::SPUUpdateCheck kind, const std::optional<platform::SUError>& error) {
    // An installing session expects a cycle of kind updates, a probing one updateInformation; a
    // finish of another kind is ignored.
    if (kind != expected_) return;
    receive(error ? errorEvent(*error) : UpdateEvent::notFound());
}

}  // namespace porvalis
