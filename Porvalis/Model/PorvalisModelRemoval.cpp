/*
 * Opens apps, tells why a copy is refused, and moves copies to the trash. An open goes from the
 * known copies through a background check in whenTrusted to either launch or openRefused. A
 * removal is first asked about in requestRemove, then checked anew and carried out by remove. Slow
 * file work runs in the background on captured values, and its result is posted back to the
 * scheduler, where the model may be gone by then. The ways that change something on disk or start
 * an app end in a rescan, and they share one banner with one timer.
 */
#include <QPointer>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "Porvalis/Model/PorvalisModel.h"
#include "Porvalis/Model/RefusalText.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {
namespace {

// False as well for no banner and for a banner of another kind.
bool isMenuBarHintOf(const std::optional<GridLogic::Recent>& recent, const std::string& id) {
    const auto* hint = recent ? std::get_if<GridLogic::Recent::MenuBar>(&recent->value) : nullptr;
    return hint && hint->id == id;
}

}  // namespace

void PorvalisModel::open(const std::string& id, Opened done) {
    const auto copy = installedCopy(id);
    const auto row = std::find_if(catalog_.apps.begin(), catalog_.apps.end(),
                                  [&](const auto& candidate) { return candidate.id == id; });
    // Refused copies matter only while no copy counts, so an app that has both opens the counted
    // one. The front entry is the one refuseCounted put there last, if it did; reading it needs a
    // list that is not empty, and both refuses and refuseCounted add an entry where they create a
    // list.
    if (const auto refused = refused_.find(id); !copy && refused != refused_.end()) {
        const auto& kept = refused->second.front();
        using Why = CardInput::Refused::Why;
        // Nothing tells that a copy that cannot be read is this app's: there is nothing to open, and
        // its card says why.
        if (kept.answers && kept.why == Why::unreadable) {
            if (done) done(OpenOutcome::failed);
            return;
        }
        // A place that does not answer is told ahead of the stored reason. What is left at the end
        // of the chain reads as a changed copy, since an unreadable one that answers has returned
        // above.
        openRefused(id, kept.url,
                    !kept.answers                        ? OpenOutcome::unanswered
                    : kept.why == Why::othersCanChange   ? OpenOutcome::othersCanChange
                    : kept.why == Why::othersCouldChange ? OpenOutcome::othersCouldChange
                    : kept.why == Why::heldForWriting    ? OpenOutcome::heldForWriting
                                                         : OpenOutcome::changed,
                    std::move(done));
        return;
    }
    if (!copy || row == catalog_.apps.end()) {
        if (done) done(OpenOutcome::failed);
        return;
    }
    // These apps go through activate instead of openApp, so neither banner nor rescan follows.
    // probeNext passes over the same set.
    if (openOnly_.contains(id)) {
        system_.activate(id, copy->url);
        if (done) done(OpenOutcome::started);
        return;
    }
    whenTrusted(id, *copy,
                [self = QPointer<PorvalisModel>(this), id, url = copy->url,
                 done = std::move(done)](std::optional<OpenOutcome> refusal) {
                    // The answer can arrive after the model is gone; the caller still hears an
                    // outcome then.
                    if (!self) {
                        if (done) done(OpenOutcome::failed);
                    } else if (refusal) {
                        self->openRefused(id, url, *refusal, done);
                    } else {
                        self->launch(id, url, done);
                    }
                });
}

// Askers for the same path share one check: the first starts it, and a second that comes while it
// runs only joins the list. Both get the same answer, in the order they asked.
void PorvalisModel::whenTrusted(const std::string& id, const InstalledCopy& copy, Decided decided) {
    auto& askers = (*startChecks_)[copy.url.string()];
    askers.push_back(std::move(decided));
    if (askers.size() > 1) return;
    // Who can change the copy is asked again right before it starts or updates: the scan's answer
    // ages. The check reads the file system, so it runs off the main thread and within its bound.
    runtime_.background([check = startCheck_, seals = seals_, refused = refusedCopies_, id, copy,
                         scheduler = runtime_.scheduler, checks = startChecks_,
                         self = QPointer<PorvalisModel>(this)] {
        // Works on the captured values alone; the model is not touched off the main thread.
        const auto refusal = check->ask(copy, id, seals, refused);
        scheduler->post([checks, key = copy.url.string(), refusal, self] {
            // The list is taken out of the map before anyone is called, so an asker that asks
            // about the same path again starts a new check instead of growing the list being
            // walked.
            auto askers = checks->extract(key);
            if (askers.empty()) return;
            // Without the model the answer is failed, even where the check found nothing to
            // refuse.
            for (const auto& decided : askers.mapped()) decided(self ? refusal : OpenOutcome::failed);
        });
    });
}

void PorvalisModel::launch(const std::string& id, const std::filesystem::path& url, Opened done) {
    // Looked up again because the catalog may have been replaced while the check ran.
    const auto row = std::find_if(catalog_.apps.begin(), catalog_.apps.end(),
                                  [&](const auto& candidate) { return candidate.id == id; });
    if (row == catalog_.apps.end()) {
        if (done) done(OpenOutcome::failed);
        return;
    }
    // Left unset until the rescan after the start is applied. Before that copies_ may still say
    // the app does not run, and endStaleMenuBarHint would take down the banner just shown.
    hintFollows_.reset();
    if (row->menuBar) {
        // Kept until the next change of the banner, or until the app is found no longer running:
        // the app's only trace is its menu-bar icon.
        if (recentTask_) recentTask_->cancel();
        recentTask_.reset();
        publish(recent_, std::optional(GridLogic::Recent::menuBar(id, row->name)),
                &PorvalisModel::recentChanged);
    } else {
        clearRecent();
    }
    // The rescan lets the card learn that the app runs, and a menu-bar app's banner whether it does.
    system_.openApp(url, [self = QPointer<PorvalisModel>(this), id, url, done](OpenOutcome outcome) {
        // Called ahead of the test for the model, so the caller hears the outcome even if the
        // model is gone.
        if (done) done(outcome);
        if (!self) return;
        self->tellIfBusy(id, url, outcome);
        self->rescan([self, id] {
            if (self) self->menuBarAppOpened(id);
        });
    });
}

void PorvalisModel::openRefused(const std::string& id, const std::filesystem::path& url, OpenOutcome why,
                                Opened done, bool update) {
    log_.notice("{} at {} not {}: {}", id, url.string(), update ? "updated" : "opened",
                why == OpenOutcome::gone                ? "it is gone"
                : why == OpenOutcome::othersCanChange   ? "other users can change it"
                : why == OpenOutcome::othersCouldChange ? "other users could change it before"
                : why == OpenOutcome::unanswered        ? "its place does not answer"
                : why == OpenOutcome::heldForWriting    ? "a process holds a file of it open for writing"
                                                        : "its seal no longer holds");
    if (done) done(why);
    // Must come before refuseCounted: refusalOffers looks the copy up among the counted ones to
    // learn whether it lies in an install root. Once it is taken off that list, a copy elsewhere
    // would pass for one in a root and be offered the trash instead of being shown in its folder.
    if (system_.refuseOpen)
        system_.refuseOpen(refusedText(name(id), url, why, update), refusalOffers(id, url, why));
    // Changes nothing for a copy that is gone or does not answer; the rescan after it settles what
    // the card shows.
    refuseCounted(id, url, why);
    rescan();
}

void PorvalisModel::tellIfBusy(const std::string& id, const std::filesystem::path& url, OpenOutcome outcome) {
    // Only busy is told here, and without a button to offer; the other outcomes end without a
    // message from this method.
    if (outcome == OpenOutcome::busy && system_.refuseOpen)
        system_.refuseOpen(refusedText(name(id), url, outcome), {});
}

std::vector<SystemCalls::Offer> PorvalisModel::refusalOffers(const std::string& id,
                                                             const std::filesystem::path& url,
                                                             OpenOutcome why) {
    namespace copy = kestrin::Copy::Porvalis;
    const auto self = QPointer<PorvalisModel>(this);
    const auto counted = installedCopy(id);
    // Only a copy in an install root is refused for a broken seal: one the scan counted elsewhere
    // is no longer counted.
    const bool inRoot = !counted || counted->url != url || !counted->root.empty();
    // Move to Trash is Remove, with its question, which moves a copy the card refuses whatever its
    // seal says.
    switch (why) {
        case OpenOutcome::changed:
        case OpenOutcome::heldForWriting:
            if (!inRoot) {
                return {{copy::buttonShowInFinder(), [self, url] {
                             if (self) self->system_.mac.revealPath(url);
                         }}};
            }
            // A changed or held copy in an install root gets the same offer as the two cases
            // below.
            [[fallthrough]];
        case OpenOutcome::othersCanChange:
        case OpenOutcome::othersCouldChange:
            return {{copy::confirmTrashButton(false), [self, id] {
                         // Passes only the id: requestRemove finds the copy itself and puts the
                         // question, so the button alone moves nothing.
                         if (self) self->requestRemove(id);
                     }}};
        case OpenOutcome::started:
        case OpenOutcome::gone:
        case OpenOutcome::unanswered:
        case OpenOutcome::failed:
        case OpenOutcome::busy:
            break;
    }
    return {};
}

std::string PorvalisModel::refusedText(std::string_view name, const std::filesystem::path& url,
                                       OpenOutcome why, bool update) {
    return refusalText(name, url, why, update);
}

void PorvalisModel::menuBarAppOpened(const std::string& id) {
    // The banner may have changed while the rescan ran, and another app's banner is not followed.
    if (!isMenuBarHintOf(recent_, id)) return;
    hintFollows_ = id;
    endStaleMenuBarHint();
}

void PorvalisModel::endStaleMenuBarHint() {
    if (!hintFollows_ || !isMenuBarHintOf(recent_, *hintFollows_)) return;
    const auto copies = copies_.find(*hintFollows_);
    // One running copy is enough to keep the banner; an app with no counted copy left counts as
    // not running.
    const bool runs = copies != copies_.end() && std::ranges::any_of(copies->second, &InstalledCopy::running);
    if (!runs) clearRecent();
}

// Only leads to the question. The conditions are tested before asking which copies run, again when
// that answer comes, and once more in remove.
void PorvalisModel::requestRemove(const std::string& id) {
    const auto copy = handledCopy(id);
    if (!allows(MenuAction::remove, id) || !copy) return;
    whichRun({{id, *copy}}, [this, id, url = *copy](const std::set<std::string>& running) {
        // An update, a job or a removal may have started meanwhile, or the copy changed.
        if (!allows(MenuAction::remove, id) || handledCopy(id) != url) return;
        setConfirm(Confirmation::remove(id, running.contains(id)));
    });
}

Remover PorvalisModel::remover(bool refused) const {
    // For a refused copy the test accepts every path, so that a broken seal does not stop the
    // move; otherwise CodeCheck::isOurs decides. Naming std::function on one side gives the two
    // branches a common type.
    auto isOurs =
        refused ? [](const std::filesystem::path&, const std::string&) { return true; }
                : std::function<bool(const std::filesystem::path&, const std::string&)>(&CodeCheck::isOurs);
    // Quitting the app is not cut short by a stop request: it ends within the quit timeout.
    return {std::move(isOurs), system_.isRunning,
            [quit = system_.quitApp](const std::string& id, const std::filesystem::path& app,
                                     std::stop_token) { return quit(id, app); },
            Remover::trashMove(setup_.trashDir)};
}

void PorvalisModel::remove(const std::string& id, std::function<void()> done) {
    // A confirmation left open while an update or a job started must not pull the app from under it.
    const auto copy = handledCopy(id);
    if (!allows(MenuAction::remove, id) || !copy) {
        if (done) done();
        return;
    }
    const auto input = card(id);
    // The card is not managed but has a copy to handle, so that copy is a refused one and needs
    // the remover without the seal test.
    const bool refused = input && !input->isManaged();
    clearRecent();
    failures_.erase(id);
    // Marked, and the card rebuilt, before the work starts: allows reads the removing flag from
    // the card, so a second call meanwhile ends at the check above.
    removing_.insert(id);
    rebuildCards();
    // The seal check and up to 10 s of waiting for the app to quit happen off the main thread.
    runtime_.background([remover = remover(refused), url = *copy, id, scheduler = runtime_.scheduler,
                         stop = stop_.get_token(), self = QPointer<PorvalisModel>(this),
                         done = std::move(done)]() mutable {
        auto result = remover.remove(url, id, stop);
        scheduler->post([self, id, result = std::move(result), done = std::move(done)] {
            // With the model gone the result is dropped and done is not called, unlike in open.
            if (!self) return;
            self->removeEnded(id, result);
            if (done) done();
        });
    });
}

void PorvalisModel::removeEnded(const std::string& id, const Remover::Result& result) {
    removing_.erase(id);
    if (const auto* failure = result.failure()) {
        log_.error("{} remove failed: {}", id, failure->what());
        failures_.insert_or_assign(id, Failure::remove(*failure));
    } else {
        log_.info("{} moved to {}", id, result.location()->string());
        // No version is given as reached, so each announced one is withdrawn. They stay in
        // notified_, so the same version is not announced again after a new install.
        withdrawUpdateNotifications(id);
        setRecent(GridLogic::Recent::removed(name(id)), recentDuration);
    }
    // Dropped on failure too: an ended install job would go on making the card read as installed.
    jobs_.erase(id);
    rescan();
}

void PorvalisModel::trashOtherCopy(const std::string& id, const std::filesystem::path& url,
                                   std::function<void()> done) {
    // The request may come from a list that has changed since; only a pair of app and path still
    // in otherCopies_ is moved.
    const bool listed = std::any_of(otherCopies_.begin(), otherCopies_.end(), [&](const auto& other) {
        return other.first == id && other.second.url == url;
    });
    if (!listed) {
        if (done) done();
        return;
    }
    clearRecent();
    runtime_.background([remover = remover(), url, id, scheduler = runtime_.scheduler,
                         stop = stop_.get_token(), self = QPointer<PorvalisModel>(this),
                         done = std::move(done)]() mutable {
        auto result = remover.remove(url, id, stop);
        scheduler->post([self, id, url, result = std::move(result), done = std::move(done)] {
            if (!self) return;
            self->otherCopyMoveEnded(id, url, result);
            if (done) done();
        });
    });
}

void PorvalisModel::otherCopyMoveEnded(const std::string& id, const std::filesystem::path& url,
                                       const Remover::Result& result) {
    // Changed as a copy in each branch and published once at the end. A path is in the set after a
    // failed move and leaves it when a later one succeeds or the copy stops answering.
    auto refused = otherCopyRefused_;
    if (const auto* failure = result.failure()) {
        log_.error("{} other copy {} not moved: {}", id, url.string(), failure->what());
        if (failure->value == Remover::Failure::Case::notAnswering) {
            // A copy that does not answer is offered for nothing, neither here nor in the file manager.
            refused.erase(url.string());
            auto others = otherCopies_;
            std::erase_if(others,
                          [&](const auto& other) { return other.first == id && other.second.url == url; });
            publish(otherCopies_, std::move(others), &PorvalisModel::otherCopiesChanged);
        } else {
            refused.insert(url.string());
        }
    } else {
        log_.info("{} other copy {} moved to {}", id, url.string(), result.location()->string());
        refused.erase(url.string());
        setRecent(GridLogic::Recent::otherCopyTrashed(name(id)), recentDuration);
    }
    publish(otherCopyRefused_, std::move(refused), &PorvalisModel::otherCopyRefusedChanged);
    rescan();
}

void PorvalisModel::setRecent(GridLogic::Recent recent,
                              std::optional<kestrin::ui::Scheduler::Clock::duration> clearAfter) {
    publish(recent_, std::optional(std::move(recent)), &PorvalisModel::recentChanged);
    // Without this the timer of the banner before would clear the new one too early.
    if (recentTask_) recentTask_->cancel();
    recentTask_.reset();
    // No duration means the banner stays until something else replaces or clears it.
    if (!clearAfter) return;
    recentTask_ = runtime_.scheduler->after(*clearAfter, [self = QPointer<PorvalisModel>(this)] {
        if (self) self->clearRecent();
    });
}

void PorvalisModel::clearRecent() {
    if (recentTask_) recentTask_->cancel();
    recentTask_.reset();
    publish(recent_, std::optional<GridLogic::Recent>(), &PorvalisModel::recentChanged);
}

// Falls back to the id for an app the catalog does not list, so messages and banners still have
// something to call it.
std::string PorvalisModel::name(const std::string& id) const {
    for (const auto& row : catalog_.apps) {
        if (row.id == id) return row.name;
    }
    return id;
}

}  // namespace porvalis
