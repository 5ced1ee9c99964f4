#include <QPointer>
#include <algorithm>
#include <utility>

#include "Porvalis/Model/PorvalisModel.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {

void PorvalisModel::update(const std::string& id, std::function<void()> asks) {
    if (id == hubId) {
        system_.checkPorvalisUpdates();
        return;
    }
    const auto copy = installedCopy(id);
    const auto found = card(id);
    if (!copy || !found || !found->isManaged()) return;
    whichRun({{id, copy->url}},
             [this, id, url = copy->url, asks = std::move(asks)](const std::set<std::string>& running) {
                 // The answer is about that copy: one removed or replaced meanwhile is not updated.
                 const auto copy = installedCopy(id);
                 const auto found = card(id);
                 if (!copy || copy->url != url || !found || !found->isManaged()) return;
                 // The update quits the app: a running one waits for the user's consent.
                 if (running.contains(id)) {
                     setConfirm(Confirmation::updateRunning(id));
                     if (asks) asks();
                     return;
                 }
                 runUpdate(id);
             });
}

void PorvalisModel::runUpdate(const std::string& id, std::function<void()> done) {
    const auto copy = installedCopy(id);
    const auto row = std::find_if(catalog_.apps.begin(), catalog_.apps.end(),
                                  [&](const auto& candidate) { return candidate.id == id; });
    // A second request while this program updates the app (the notification's action, a late
    // confirmation, an older walk) would meet the running session and be told it is already
    // updating: that would drop the running update's status, record a failure and let a
    // waiting quit through mid-install. It changes nothing instead.
    if (openOnly_.contains(id) || !copy || row == catalog_.apps.end() || updating_.contains(id)) {
        if (done) done();
        return;
    }
    clearRecent();
    failures_.erase(id);
    updating_.insert(id);
    const auto offered = updateState_.find(id);
    auto before = offered != updateState_.end() ? std::optional(offered->second) : std::nullopt;
    updateState_.insert_or_assign(id, UpdateStatus::downloading(0));
    rebuildCards();
    // The update replaces the copy's files and starts it again: the copy is asked first, as Open
    // asks it, whether it may start now.
    whenTrusted(id, *copy,
                [self = QPointer<PorvalisModel>(this), id, copy = *copy, name = row->name,
                 before = std::move(before), done = std::move(done)](std::optional<OpenOutcome> refusal) {
                    if (!self) return;
                    if (!refusal) return self->startUpdate(id, copy, name, done);
                    self->updating_.erase(id);
                    // Still on offer, as the notification says: Update works once the cause is mended.
                    // The rescan that follows drops it with the copy when the copy stops counting.
                    if (before) {
                        self->updateState_.insert_or_assign(id, *before);
                    } else {
                        self->updateState_.erase(id);
                    }
                    self->rebuildCards();
                    self->finishIfIdle();
                    self->openRefused(id, copy.url, *refusal, {}, true);
                    if (done) done();
                });
}

void PorvalisModel::startUpdate(const std::string& id, const InstalledCopy& copy, const std::string& name,
                                std::function<void()> done) {
    const auto self = QPointer<PorvalisModel>(this);
    updates_->update(
        id, copy.url,
        // On the main thread already, and in the steps the updates' tracker allows.
        [self, id](const UpdateStatus& status) {
            // A report that arrives after the update has ended is stale.
            if (!self || !self->updating_.contains(id)) return;
            self->updateState_.insert_or_assign(id, status);
            self->rebuildCardsSoon();
        },
        // The copy the update quit is started again as Open starts it, once the check right before
        // the start lets it.
        [self, id, copy](std::function<void()> ended) {
            if (!self) return ended();
            self->whenTrusted(id, copy,
                              [self, id, url = copy.url, ended](std::optional<OpenOutcome> refusal) {
                                  if (!self) return ended();
                                  if (refusal) {
                                      self->openRefused(id, url, *refusal, {});
                                      return ended();
                                  }
                                  self->system_.openApp(url, [self, id, url, ended](OpenOutcome outcome) {
                                      if (self) self->tellIfBusy(id, url, outcome);
                                      ended();
                                  });
                              });
        },
        [self, id, build = copy.build, name, done = std::move(done)](UpdateOutcome outcome) {
            if (!self) return;
            self->updateEnded(id, build, name, outcome);
            if (done) done();
        });
}

void PorvalisModel::updateEnded(const std::string& id, const std::string& fromBuild, const std::string& name,
                                UpdateOutcome outcome) {
    updating_.erase(id);
    updateState_.erase(id);
    switch (outcome) {
        case UpdateOutcome::done:
            withdrawUpdateNotifications(id);
            say(kestrin::Copy::Porvalis::axInstalled(name));
            finishIfIdle();
            break;
        case UpdateOutcome::alreadyUpdating:
            failures_.insert_or_assign(id, Failure::updatingElsewhere());
            finishIfIdle();
            runtime_.scheduler->after(updatingElsewhereDuration, [self = QPointer<PorvalisModel>(this), id] {
                if (!self) return;
                // Another failure recorded meanwhile is left alone.
                const auto failure = self->failures_.find(id);
                if (failure != self->failures_.end() && failure->second == Failure::updatingElsewhere())
                    self->failures_.erase(failure);
                self->rescan();
            });
            break;
        case UpdateOutcome::failed:
            failures_.insert_or_assign(id, Failure::update());
            failedFrom_.insert_or_assign(id, fromBuild);
            finishIfIdle();
            break;
    }
    rescan();
}

void PorvalisModel::startUpdates(std::vector<std::string> ids, std::function<void()> done) {
    runtime_.scheduler->post(
        [self = QPointer<PorvalisModel>(this), ids = std::move(ids), done = std::move(done)] {
            if (self) self->runUpdates(ids, 0, done);
        });
}

void PorvalisModel::runUpdates(std::vector<std::string> ids, std::size_t next, std::function<void()> done) {
    // One app after another; the hub's own update comes last, through the self-updater.
    while (next < ids.size() && ids[next] == hubId) ++next;
    if (next < ids.size()) {
        const auto id = ids[next];
        runUpdate(id,
                  [self = QPointer<PorvalisModel>(this), ids = std::move(ids), next, done = std::move(done)] {
                      if (self) self->runUpdates(ids, next + 1, done);
                  });
        return;
    }
    if (std::find(ids.begin(), ids.end(), hubId) != ids.end()) system_.checkPorvalisUpdates();
    if (done) done();
}

std::vector<std::pair<std::string, std::optional<std::filesystem::path>>> PorvalisModel::readyUpdates()
    const {
    std::vector<std::pair<std::string, std::optional<std::filesystem::path>>> ready;
    for (const auto& card : cards()) {
        if (!card.hasUpdate()) continue;
        ready.emplace_back(card.row.id,
                           !card.isHub && card.installed ? std::optional(card.installed->url) : std::nullopt);
    }
    return ready;
}

void PorvalisModel::updateAll(std::function<void()> asks) {
    auto asked = readyUpdates();
    AppCopies apps;
    for (const auto& [id, url] : asked) {
        if (url) apps.emplace_back(id, *url);
    }
    whichRun(std::move(apps),
             [this, asked = std::move(asked), asks = std::move(asks)](const std::set<std::string>& running) {
                 // An app whose update ended, started or went meanwhile, or whose copy changed, is left out.
                 const auto now = readyUpdates();
                 std::vector<std::string> ready;
                 std::vector<std::string> runs;
                 std::vector<std::string> others;
                 for (const auto& app : asked) {
                     if (std::find(now.begin(), now.end(), app) == now.end()) continue;
                     ready.push_back(app.first);
                     (running.contains(app.first) ? runs : others).push_back(app.first);
                 }
                 if (!runs.empty()) {
                     setConfirm(Confirmation::updateAll(std::move(runs), std::move(others)));
                     if (asks) asks();
                     return;
                 }
                 startUpdates(std::move(ready));
             });
}

std::vector<std::string> PorvalisModel::names(const std::vector<std::string>& ids) const {
    std::vector<std::string> result;
    for (const auto& id : ids) result.push_back(name(id));
    return result;
}

}  // namespace porvalis
