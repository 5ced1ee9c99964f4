#include <QPointer>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "KestrinUI/Core/AppContext.h"
#include "Platform/Sparkle/SUStandardVersionComparator.h"
#include "Porvalis/Model/PorvalisModel.h"

namespace porvalis {

void PorvalisModel::checkUpdates(bool force, std::function<void()> done) {
    if (!probes_.shouldProbe(runtime_.scheduler->now(), ProbeSchedule::checkInterval, force)) {
        if (done) done();
        return;
    }
    ++checksRunning_;
    publish(checkingUpdates_, true, &PorvalisModel::checkingUpdatesChanged);
    auto check = std::make_shared<Check>();
    for (const auto& row : catalog_.apps) check->ids.push_back(row.id);
    check->done = std::move(done);
    probeNext(std::move(check));
}

void PorvalisModel::probeNext(std::shared_ptr<Check> check) {
    // One probe at a time: the next app is looked at once the answer before it is applied.
    while (check->next < check->ids.size()) {
        const auto id = check->ids[check->next++];
        if (openOnly_.contains(id)) continue;
        const auto copy = installedCopy(id);
        // A copy that does not answer is not read: the check answers for the others, and what it
        // found of this one before stays.
        if (!copy || !copy->answers) continue;
        // An update under way keeps its status; probing would only meet the running session.
        if (const auto found = card(id); found && found->update && found->update->inProgress()) continue;
        updates_->probe(id, copy->url, [self = QPointer<PorvalisModel>(this), check, id](ProbeResult result) {
            if (!self) return;
            // A rescan meanwhile may have found the copy gone or no longer counting: the answer is
            // recorded for nothing.
            if (!self->installedCopy(id)) return self->probeNext(check);
            if (const auto* found = std::get_if<ProbeResult::Found>(&result.value)) {
                self->updateState_.insert_or_assign(id, found->status);
            } else if (std::holds_alternative<ProbeResult::Offline>(result.value)) {
                check->offline = true;  // the status found before stays
            } else if (std::holds_alternative<ProbeResult::Slow>(result.value)) {
                check->slow = true;  // the same
            } else if (!std::holds_alternative<ProbeResult::Unanswered>(result.value)) {
                self->updateState_.erase(id);
            }
            self->probeNext(check);
        });
        return;
    }
    checkEnded(*check);
}

void PorvalisModel::checkEnded(const Check& check) {
    // The end is announced last, so that whoever waits for it reads the cards and the failure
    // this check left.
    rebuildCards();
    // Slow only when every failure was a slow answer: a missing connection is the one to tell.
    const bool failed = check.offline || check.slow || catalogFetchFailed_;
    publish(updatesSlow_, failed && !check.offline && (!catalogFetchFailed_ || catalogFetchSlow_),
            &PorvalisModel::updatesSlowChanged);
    publish(updatesFailed_, failed, &PorvalisModel::updatesFailedChanged);
    publish(updatesCheckedAt_, std::optional(runtime_.scheduler->now()),
            &PorvalisModel::updatesCheckedAtChanged);
    publish(checkingUpdates_, --checksRunning_ > 0, &PorvalisModel::checkingUpdatesChanged);

    // Each version of an app is announced once, while its card offers it (its copy answering),
    // recorded before the notification whatever becomes of it.
    for (const auto& row : catalog_.apps) {
        const auto found = card(row.id);
        if (!found || !found->hasUpdate()) continue;
        const auto& version = std::get<UpdateStatus::Available>(found->update->value).version;
        if (!notified_.insert(row.id + " " + version).second) continue;
        system_.notifyUpdate(row.id, row.name, version);
    }
    writeNotified();
    showBadge();
    if (check.done) check.done();
}

void PorvalisModel::withdrawUpdateNotifications(const std::string& id,
                                                const std::optional<std::string>& reached) {
    // The announced versions are kept as "<id> <version>"; an identifier holds no space.
    const auto prefix = id + " ";
    for (auto it = notified_.lower_bound(prefix); it != notified_.end() && it->starts_with(prefix); ++it) {
        const auto version = it->substr(prefix.size());
        // The announced version is the update's display version, ordered as the updater orders it.
        if (!reached ||
            platform::SUStandardVersionComparator::defaultComparator().compareVersion(*reached, version) >= 0)
            withdrawNotification(id, version);
    }
}

void PorvalisModel::withdrawPassedNotifications() {
    // Only the catalog's apps were scanned: another app's copies are unknown, not gone.
    for (const auto& row : catalog_.apps) {
        const auto installed = installedCopy(row.id);
        withdrawUpdateNotifications(row.id, installed ? std::optional(installed->version) : std::nullopt);
    }
}

void PorvalisModel::writeNotified() {
    try {
        context_->defaults().set(
            context_->bundleId(), notifiedUpdatesKey,
            nlohmann::json(std::vector<std::string>(notified_.begin(), notified_.end())));
    } catch (const std::system_error& error) {
        log_.error("writing the announced updates failed: {}", error.what());
    }
}

void PorvalisModel::withdrawNotification(const std::string& id, const std::string& version) {
    if (withdrawn_.insert(id + " " + version).second) system_.withdrawUpdate(id, version);
}

void PorvalisModel::checkAppUpdatesNow(std::function<void()> done) {
    loadCatalog(true, true, std::move(done));
}

void PorvalisModel::checkEverythingNow() {
    if (system_.checkPorvalisUpdateInfo) system_.checkPorvalisUpdateInfo();
    runtime_.scheduler->post([self = QPointer<PorvalisModel>(this)] {
        if (self) self->checkAppUpdatesNow();
    });
}

void PorvalisModel::subscribeToUpdates() {
    if (!system_.mac.isLive) return;
    scheduleUpdateTimer();
    if (runtime_.watchNewerVersion) {
        runtime_.watchNewerVersion(
            [self = QPointer<PorvalisModel>(this)](const std::optional<std::string>& version) {
                if (self) self->newerVersionKnown(version);
            });
    }
}

void PorvalisModel::scheduleUpdateTimer() {
    // Counted from construction and blind to the other checks: each tick arms the next one first.
    updateTimer_ =
        runtime_.scheduler->after(ProbeSchedule::timerInterval, [self = QPointer<PorvalisModel>(this)] {
            if (!self) return;
            self->scheduleUpdateTimer();
            self->checkUpdates(true);
        });
}

void PorvalisModel::newerVersionKnown(const std::optional<std::string>& version) {
    feedNewer_ = version;
    publish(newerPorvalis_, catalogNewer_ || feedNewer_.has_value(), &PorvalisModel::newerPorvalisChanged);
    rebuildCards();
}

}  // namespace porvalis
