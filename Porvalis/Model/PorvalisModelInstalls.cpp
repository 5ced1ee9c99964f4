/*
 * Takes install, retry, update and stop requests and follows each job to its end. An install
 * writes a queued job and a batch entry for each app, then hands the rows to the installer on a
 * later scheduler turn. Reported states pass through jobChanged, which stores them, refreshes the
 * cards and, once no job is busy, lets batchEnded sum the results up in one banner. Job and
 * failure changes come before the card rebuild that shows them.
 */
#include <QPointer>
#include <algorithm>
#include <utility>

#include "Porvalis/Model/PorvalisModel.h"
#include "PorvalisCore/Cards/CardLogic.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {
namespace {

bool contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// With nothing installable this still calls install with an empty list, which clears the banner
// and queues nothing.
void PorvalisModel::installAll() {
    std::vector<std::string> ids;
    for (const auto& card : cards()) {
        if (card.canInstall()) ids.push_back(card.row.id);
    }
    install(ids);
}

void PorvalisModel::install(const std::vector<std::string>& ids) {
    clearRecent();
    // Catalog order, whatever order the caller gave.
    std::vector<PorvalisCatalog::Row> rows;
    // The walk goes over the catalog, so an id it lacks is dropped and an id given twice adds its
    // row once.
    for (const auto& row : catalog_.apps) {
        if (contains(ids, row.id)) rows.push_back(row);
    }
    for (const auto& row : rows) {
        failures_.erase(row.id);
        jobs_.insert_or_assign(row.id, JobState::queued());
    }
    // Only members not asked for now can keep the old batch alive, as the asked ones were just set
    // to queued above. With a busy and b failed in the batch, installing b keeps both; with a
    // ended too, the batch starts over as b alone.
    const bool batchRuns = std::any_of(batch_.begin(), batch_.end(), [&](const std::string& member) {
        const auto job = jobs_.find(member);
        return !contains(ids, member) && job != jobs_.end() && job->second.isBusy();
    });
    auto batch = batchRuns ? batch_ : std::vector<std::string>{};
    if (!batchRuns) batchResults_.clear();
    for (const auto& row : rows) {
        if (!contains(batch, row.id)) batch.push_back(row.id);
    }
    publish(batch_, std::move(batch), &PorvalisModel::batchChanged);
    rebuildCards();
    // Posted after jobs_ and batch_ are set, so the installer's first report meets both.
    runtime_.scheduler->post([self = QPointer<PorvalisModel>(this), rows = std::move(rows)] {
        if (self) self->installer_->enqueue(rows);
    });
}

void PorvalisModel::tryAgainAll() {
    std::vector<std::string> ids;
    for (const auto& card : GridLogic::retryable(cards())) ids.push_back(card.row.id);
    install(ids);
}

void PorvalisModel::tryAgain(const std::string& id) {
    const auto failure = failures_.find(id);
    const auto self = QPointer<PorvalisModel>(this);
    // The recorded failure picks what is repeated: a failed update updates, a failed removal
    // removes, and everything else, even no failure at all, installs.
    if (failure != failures_.end() && std::holds_alternative<Failure::Update>(failure->second.value)) {
        runtime_.scheduler->post([self, id] {
            if (self) self->update(id);
        });
    } else if (failure != failures_.end() && std::holds_alternative<Failure::Remove>(failure->second.value)) {
        runtime_.scheduler->post([self, id] {
            if (self) self->remove(id);
        });
    } else {
        install({id});
    }
}

void PorvalisModel::primaryAction(const std::string& id) {
    const auto found = card(id);
    if (!found) return;
    const auto control = CardLogic::view(*found, setup_.supportEmail).control;
    // One overload for each kind of control: std::visit does not compile if a kind is left without
    // one.
    struct Act {
        PorvalisModel& model;
        const std::string& id;
        void operator()(const CardView::Control::Install&) const { model.install({id}); }
        void operator()(const CardView::Control::Open&) const { model.open(id); }
        void operator()(const CardView::Control::Update&) const { model.update(id); }
        void operator()(const CardView::Control::TryAgain&) const { model.tryAgain(id); }
        void operator()(const CardView::Control::Ring& ring) const {
            if (!ring.stoppable) return;
            // The id is copied because Act holds only a reference, and the caller's string may be
            // gone when the posted call runs.
            model.runtime_.scheduler->post([self = QPointer<PorvalisModel>(&model), id = id] {
                if (self) self->installer_->cancel(id);
            });
        }
        void operator()(const CardView::Control::None&) const {}
    };
    std::visit(Act{*this, id}, control.value);
}

void PorvalisModel::stopAll() {
    runtime_.scheduler->post([self = QPointer<PorvalisModel>(this)] {
        if (self) self->installer_->cancelAll();
    });
}

void PorvalisModel::jobChanged(const std::string& id, const JobState& reported) {
    // A name-taken failure may come back as one that says others can change the copy in the way.
    // Everything below uses this state, not the reported one.
    const auto state = withRefusal(id, reported);
    jobs_.insert_or_assign(id, state);
    if (state.isBusy()) {
        // Download steps come in bursts and are rebuilt once per turn; a new stage shows at once.
        if (std::holds_alternative<JobState::Downloading>(state.value)) {
            rebuildCardsSoon();
        } else {
            rebuildCards();
        }
        finishIfIdle();
        return;
    }
    // Keyed by app, so a retry within the batch replaces its earlier result and is counted once.
    batchResults_.insert_or_assign(id, state);
    // Shown at once, not once the rescan is applied: the failure, or the card read as installed.
    rebuildCards();
    if (const auto* failed = std::get_if<JobState::Failed>(&state.value)) {
        // An app without a card has no failure title to tell.
        if (const auto found = card(id)) {
            const auto title = Failure::install(failed->failure).texts(*found, setup_.supportEmail).title;
            say(kestrin::Copy::Porvalis::axFailed(name(id), title));
        }
    } else if (std::holds_alternative<JobState::Installed>(state.value)) {
        say(kestrin::Copy::Porvalis::axInstalled(name(id)));
        markJustInstalled(id);
    }
    if (!std::holds_alternative<JobState::Installed>(state.value)) {
        rescan();
    } else {
        // An installed job makes its card read as installed until the rescan begun now has been
        // applied; from then on the copy it found, or its absence, tells. A later job of the app is
        // its own.
        rescan([self = QPointer<PorvalisModel>(this), id, state] {
            if (!self) return;
            const auto job = self->jobs_.find(id);
            if (job == self->jobs_.end() || job->second != state) return;
            self->jobs_.erase(job);
            self->rebuildCards();
        });
    }
    // Looks at all jobs, not just this one: when the first of two apps ends while the second is
    // queued, the banner waits and then counts both.
    const bool busy =
        std::any_of(jobs_.begin(), jobs_.end(), [](const auto& job) { return job.second.isBusy(); });
    if (!busy && !batch_.empty()) batchEnded();
    finishIfIdle();
}

void PorvalisModel::batchEnded() {
    std::int64_t installed = 0;
    std::vector<std::string> failed;
    // Stays true only while each failure is an offline one. One installed, one failed offline and
    // one failed otherwise give a count of 1, two failed ids and false. LeftAlone counts as
    // installed.
    bool offline = true;
    for (const auto& [id, state] : batchResults_) {
        if (std::holds_alternative<JobState::Installed>(state.value) ||
            std::holds_alternative<JobState::LeftAlone>(state.value))
            ++installed;
        if (const auto* failure = std::get_if<JobState::Failed>(&state.value)) {
            failed.push_back(id);
            offline = offline && failure->failure == InstallFailure::offline();
        }
    }
    // The end iterator stands for "not exactly one result". The row is then the end too, so the
    // menu-bar branch below never reads through it.
    const auto only = batchResults_.size() == 1 ? batchResults_.begin() : batchResults_.end();
    const auto row = only == batchResults_.end()
                         ? catalog_.apps.end()
                         : std::find_if(catalog_.apps.begin(), catalog_.apps.end(),
                                        [&](const auto& candidate) { return candidate.id == only->first; });
    if (!failed.empty()) {
        setRecent(GridLogic::Recent::finished(installed, std::move(failed), offline), recentDuration);
    } else if (row != catalog_.apps.end() && row->menuBar &&
               std::holds_alternative<JobState::Installed>(only->second.value)) {
        // Kept until the next change of the banner: the app is yet to be opened from it.
        setRecent(GridLogic::Recent::menuBarInstalled(row->id, row->name), std::nullopt);
    } else {
        setRecent(GridLogic::Recent::finished(installed, {}, false), recentDuration);
    }
    publish(batch_, std::vector<std::string>{}, &PorvalisModel::batchChanged);
    // Cleared last, since the branches above still read the single result through an iterator into
    // this map.
    batchResults_.clear();
}

void PorvalisModel::markJustInstalled(const std::string& id) {
    auto marked = justInstalled_;
    marked.insert(id);
    publish(justInstalled_, std::move(marked), &PorvalisModel::justInstalledChanged);
    // Not kept: a second install within the 3 s loses its mark with the first one's clear.
    runtime_.scheduler->after(justInstalledDuration, [self = QPointer<PorvalisModel>(this), id] {
        if (!self) return;
        auto marked = self->justInstalled_;
        marked.erase(id);
        self->publish(self->justInstalled_, std::move(marked), &PorvalisModel::justInstalledChanged);
    });
}

void PorvalisModel::finishIfIdle() {
    showBadge();
    if (isBusy()) return;
    // A waiting quit request is answered in place of quitting here, so one call never does both.
    if (auto reply = takePendingQuit()) {
        reply();
        return;
    }
    if (quitWhenIdle_) system_.mac.quit();
}

void PorvalisModel::say(const std::string& text) {
    if (runtime_.announce) runtime_.announce(QString::fromStdString(text));
}

void PorvalisModel::showBadge() {
    if (!runtime_.setBadge) return;
    auto text = badgeText();
    // A text equal to the last one sent is not sent again.
    if (badgeSent_ && *badgeSent_ == text) return;
    runtime_.setBadge(text ? std::optional(QString::fromStdString(*text)) : std::nullopt);
    badgeSent_ = std::move(text);
}

}  // namespace porvalis
