/*
 * Polls the running app instances and reports the identifiers that differ between two successive
 * listings. Each round lists on the background executor, then posts the result to the scheduler,
 * where it is compared, stored and followed by a timer for the next round, so rounds do not
 * overlap. The callbacks hold the state weakly, which ends the chain once the watch is gone.
 */
#include "Porvalis/Model/RunningAppsWatch.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "Platform/Workspace/RunningApplication.h"

namespace porvalis {

// Touched on the main thread only; the listing itself gets copies of what it needs.
struct RunningAppsWatch::State {
    std::shared_ptr<kestrin::ui::Scheduler> scheduler;
    platform::Executor background;
    Changed changed;
    Listing listing;
    // None until the first listing arrives, which keeps that case apart from a listing that found
    // nothing running.
    std::optional<std::set<Instance>> last;
    kestrin::ui::Scheduler::Handle next;
};

RunningAppsWatch::RunningAppsWatch(std::shared_ptr<kestrin::ui::Scheduler> scheduler,
                                   platform::Executor background, Changed changed, Listing listing)
    : state_(std::make_shared<State>(State{
          std::move(scheduler), std::move(background), std::move(changed), std::move(listing), {}, {}})) {
    list(state_);
}

RunningAppsWatch::~RunningAppsWatch() {
    state_->next.cancel();
}

std::set<RunningAppsWatch::Instance> RunningAppsWatch::live() {
    std::set<Instance> running;
    for (const auto& app : platform::RunningApplication::all())
        running.emplace(app.processIdentifier(), app.bundleIdentifier());
    return running;
}

void RunningAppsWatch::list(const std::shared_ptr<State>& state) {
    // The listing and the scheduler are copied in, since the state may be destroyed while this
    // runs.
    state->background(
        [weak = std::weak_ptr<State>(state), listing = state->listing, scheduler = state->scheduler] {
            auto running = listing();
            scheduler->post([weak, running = std::move(running)]() mutable {
                const auto watch = weak.lock();
                if (!watch) return;
                std::set<std::string> identifiers;
                if (watch->last) {
                    std::vector<Instance> changed;
                    // Both sets are ordered, as the algorithm requires. From {(10, a), (11, b)} to
                    // {(11, b), (12, a)} it yields (10, a) and (12, a), so a restarted app is
                    // reported once, as a.
                    std::set_symmetric_difference(watch->last->begin(), watch->last->end(), running.begin(),
                                                  running.end(), std::back_inserter(changed));
                    for (auto& instance : changed) identifiers.insert(std::move(instance.second));
                }
                watch->last = std::move(running);
                // Stored before the report, so a callback that destroys the watch cancels this
                // timer too.
                watch->next = watch->scheduler->after(interval, [weak] {
                    if (const auto alive = weak.lock()) list(alive);
                });
                if (!identifiers.empty()) watch->changed(identifiers);
            });
        });
}

}  // namespace porvalis
