/*
 * Runs the probes and updates of installed apps, each in a session that sessions_ holds under the
 * app's id. Both requests first read the copy in the background; back on the main thread they
 * check refusals, a session already running and the feed, then enter a session and run it. The
 * session's ending is translated into the caller's answer, and the session leaves sessions_ before
 * that answer is given. An update also hands its session a way to quit the running app, and has
 * the app reopened before it finishes.
 */
#include "Porvalis/Updating/SparkleUpdates.h"

#include <utility>
#include <variant>

#include "BuildSettings.h"
#include "PorvalisCore/Cards/OpenOnly.h"
#include "PorvalisCore/Updates/FeedConfig.h"
#include "PorvalisCore/Updates/SparkleEnv.h"

namespace porvalis {

using Ending = UpdateTracker::Ending;

SparkleUpdates::SparkleUpdates(EnvFactory makeEnv, std::shared_ptr<kestrin::ui::Scheduler> scheduler,
                               platform::Executor background, SystemCalls system, std::string subsystem,
                               platform::PlaceReader reader)
    : makeEnv_(std::move(makeEnv)),
      scheduler_(std::move(scheduler)),
      background_(std::move(background)),
      system_(std::move(system)),
      reader_(std::move(reader)),
      log_(std::make_shared<const platform::Logger>(std::move(subsystem), "update")) {}

SparkleUpdates::EnvFactory SparkleUpdates::liveEnv(std::shared_ptr<const platform::HttpSession> session,
                                                   Unpacker unpacker,
                                                   std::shared_ptr<kestrin::ui::Scheduler> scheduler) {
    // Each call makes a new environment, while the HTTP session and the scheduler behind them are
    // shared by all.
    return [session = std::move(session), unpacker = std::move(unpacker), scheduler = std::move(scheduler)] {
        return SparkleEnv::make(session, unpacker, kestrin::ui::Scheduler::executor(scheduler));
    };
}

std::string SparkleUpdates::logSubsystem(const platform::Bundle& app) {
    return app.identifier().value_or(build::bundleIdentifier);
}

void SparkleUpdates::setRefused(std::set<std::string> identifiers) {
    // Replaces the whole set rather than adding to it. A running session goes on, but a request
    // whose copy is still being read meets the new set, since isRefused is asked after the read.
    refused_ = std::move(identifiers);
}

bool SparkleUpdates::isRefused(const std::string& id, const std::optional<platform::Bundle>& bundle) const {
    // Without a bundle there is no second identifier to compare, so the catalog id alone is
    // judged.
    return !OpenOnly::allowsUpdates(id, bundle ? bundle->identifier() : std::nullopt, refused_);
}

// Entered in the same main-thread step that found no session, so two requests for one app can
// never both run.
std::shared_ptr<SparkleUpdates::Session> SparkleUpdates::enter(const std::string& id, bool installing,
                                                               const platform::Bundle& bundle,
                                                               Progress progress) {
    // A copy that states no CFBundleVersion counts as version "0" when the feed's items are
    // compared with it.
    auto session = std::make_shared<Session>(installing, bundle.infoString("CFBundleVersion").value_or("0"),
                                             std::move(progress), scheduler_, log_);
    sessions_[id] = session;
    return session;
}

void SparkleUpdates::leave(const std::string& id, const std::shared_ptr<Session>& session) {
    const auto it = sessions_.find(id);
    // The pointer is compared as well as the id, so a session that ends late cannot remove another
    // one entered under the same id.
    if (it != sessions_.end() && it->second == session) sessions_.erase(it);
}

ProbeResult SparkleUpdates::probeResult(const std::optional<Ending>& ending,
                                        const std::optional<kestrin::UpdatePick>& pick) {
    // No ending means that the updater would not start, which a probe reports like an app without
    // a feed. Endings other than offline, slow and found all become none.
    if (!ending) return ProbeResult::notConfigured();
    if (std::holds_alternative<Ending::Offline>(ending->value)) return ProbeResult::offline();
    if (std::holds_alternative<Ending::Slow>(ending->value)) return ProbeResult::slow();
    const auto* found = std::get_if<Ending::Found>(&ending->value);
    if (!found) return ProbeResult::none();
    // The pick may be missing or offer nothing; the version carried by the ending is shown then.
    const auto* offered = pick ? pick->offered() : nullptr;
    return ProbeResult::found(UpdateStatus::available(offered ? offered->displayVersion : found->version));
}

UpdateOutcome SparkleUpdates::updateOutcome(const std::optional<Ending>& ending) {
    // An empty ending equals neither value, so an updater that would not start counts as failed.
    if (ending == Ending::installed()) return UpdateOutcome::done;
    if (ending == Ending::alreadyUpdating()) return UpdateOutcome::alreadyUpdating;
    return UpdateOutcome::failed;
}

void SparkleUpdates::readCopy(const std::filesystem::path& app,
                              std::function<void(const CopyRead& copy)> then) {
    // Only a weak reference goes to the background. The callbacks given to readCopy capture a bare
    // `this`, so they may run only after the main-thread turn has found the object still alive;
    // otherwise the request is dropped without an answer.
    background_(
        [app, reader = reader_, scheduler = scheduler_, weak = weak_from_this(), then = std::move(then)] {
            platform::PlaceReader::Unanswered unanswered;
            CopyRead copy{reader.open(app, &unanswered)};
            copy.hasFeed = copy.bundle && FeedConfig::hasFeed(*copy.bundle);
            copy.answered = unanswered.empty();
            scheduler->post([weak, copy = std::move(copy), then] {
                if (weak.lock()) then(copy);
            });
        });
}

void SparkleUpdates::probe(const std::string& id, const std::filesystem::path& app, Probed done) {
    readCopy(app, [this, id, done = std::move(done)](const CopyRead& copy) {
        const auto& bundle = copy.bundle;
        // Asked first, because a copy that did not answer has no bundle and would otherwise be
        // reported as not configured.
        if (!copy.answered) return done(ProbeResult::unanswered());
        if (isRefused(id, bundle)) return done(ProbeResult::notConfigured());
        // A session already running for this app, probe or update, makes a new probe answer none
        // instead of starting a second updater.
        if (sessions_.contains(id)) return done(ProbeResult::none());
        if (!bundle || !copy.hasFeed) return done(ProbeResult::notConfigured());

        auto session = enter(id, false, *bundle, [](const UpdateStatus&) {});
        session->run(*bundle, id, makeEnv_(),
                     [weak = weak_from_this(), id, session, done](std::optional<Ending> ending) {
                         // The callback holds the session itself, so its pick can still be read
                         // here even when the owner is gone.
                         const auto result = probeResult(ending, session->pick());
                         if (const auto self = weak.lock()) self->leave(id, session);
                         done(result);
                     });
    });
}

void SparkleUpdates::update(const std::string& id, const std::filesystem::path& app, Progress progress,
                            Reopen reopen, Updated done) {
    readCopy(app, [this, id, app, progress = std::move(progress), reopen = std::move(reopen),
                   done = std::move(done)](const CopyRead& copy) {
        const auto& bundle = copy.bundle;
        // A copy that did not answer is not told apart here: it has no bundle, so it ends as
        // failed, or as alreadyUpdating when a session holds the id.
        if (isRefused(id, bundle)) return done(UpdateOutcome::failed);
        if (sessions_.contains(id)) return done(UpdateOutcome::alreadyUpdating);
        if (!bundle || !copy.hasFeed) return done(UpdateOutcome::failed);

        auto session = enter(id, true, *bundle, progress);
        // Captures copies and not `this`, so a quit under way still gets its answer if the owner
        // goes meanwhile.
        session->quit = [system = system_, background = background_, scheduler = scheduler_, id,
                         app](std::function<void(std::optional<bool>)> answer) {
            background([system, scheduler, id, app, answer = std::move(answer)] {
                // Three answers: empty when the app was not running from this copy, true when it
                // quit, false when it would not.
                const auto quit =
                    system.isRunning(id, app) ? std::optional(system.quitApp(id, app)) : std::nullopt;
                scheduler->post([answer, quit] { answer(quit); });
            });
        };
        session->run(*bundle, id, makeEnv_(),
                     [weak = weak_from_this(), id, session, reopen, done](std::optional<Ending> ending) {
                         const auto outcome = updateOutcome(ending);
                         const auto self = weak.lock();
                         if (!self) return done(outcome);
                         // Reopening may end later, so the owner is looked up again then. Until it
                         // ends the session stays entered, and another update of the same app gets
                         // alreadyUpdating.
                         const auto finish = [weak, id, session, outcome, done] {
                             if (const auto self = weak.lock()) self->leave(id, session);
                             done(outcome);
                         };
                         // The request quit the app, so it opens it again: the new copy after an
                         // install, else the old one, which is still in place.
                         if (session->quitAsked) return reopen(finish);
                         finish();
                     });
    });
}

}  // namespace porvalis
