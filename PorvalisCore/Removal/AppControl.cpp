/*
 * Finds the processes that run from one particular copy of an app, tells whether any is still
 * alive, and asks them to quit. An instance counts only when both its identifier and its resolved
 * bundle location match. isRunning and quit take a new process list on each call, while the
 * function from runningNow keeps one list for its whole life.
 */
#include "PorvalisCore/Removal/AppControl.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "Platform/Executors/Sleep.h"
#include "Platform/Workspace/RunningApplication.h"

namespace porvalis {
namespace {

using platform::RunningApplication;

// True for an empty list, so a bundle without instances counts as not running and quit succeeds
// for it.
bool allEnded(const std::vector<RunningApplication>& instances) {
    return std::all_of(instances.begin(), instances.end(),
                       [](const RunningApplication& instance) { return instance.isTerminated(); });
}

}  // namespace

std::vector<RunningApplication> AppControl::instancesFrom(const std::string& identifier,
                                                          const std::filesystem::path& bundle,
                                                          const platform::ProcessReader& reader) {
    const auto location = reader.resolve(bundle);
    if (!location) return {};
    auto instances = RunningApplication::withBundleIdentifier(identifier, reader);
    // The identifier alone is not enough, as a second copy in another folder shares it; the
    // location tells them apart.
    std::erase_if(instances,
                  [&](const RunningApplication& instance) { return instance.bundleURL() != *location; });
    return instances;
}

const AppControl::Running AppControl::running = &AppControl::isRunning;

bool AppControl::isRunning(const std::string& identifier, const std::filesystem::path& bundle) {
    return !allEnded(instancesFrom(identifier, bundle));
}

AppControl::Running AppControl::runningNow(const platform::ProcessReader& reader) {
    // Listed when first asked, so a scan that finds no copy lists nothing.
    struct Listing {
        std::once_flag once;
        std::vector<RunningApplication> instances;
    };
    // A std::function must be copyable and std::once_flag is not, so the listing sits behind a
    // shared pointer; copies of the function share the one listing.
    return [listing = std::make_shared<Listing>(), &reader](const std::string& identifier,
                                                            const std::filesystem::path& bundle) {
        const auto location = reader.resolve(bundle);
        if (!location) return false;
        // Concurrent first callers wait here until the list is filled, and afterwards it is only
        // read. An app launched later is not in it, so a new scan needs a new runningNow.
        std::call_once(listing->once, [&] { listing->instances = RunningApplication::all(reader); });
        return std::any_of(listing->instances.begin(), listing->instances.end(),
                           [&](const RunningApplication& instance) {
                               return instance.bundleIdentifier() == identifier &&
                                      instance.bundleURL() == *location && !instance.isTerminated();
                           });
    };
}

bool AppControl::quit(const std::string& identifier, const std::filesystem::path& bundle,
                      std::chrono::duration<double> timeout, std::stop_token stop) {
    using Clock = std::chrono::steady_clock;
    // The same instances are signalled and waited for; one launched during the wait is neither
    // asked to quit nor counted.
    const auto instances = instancesFrom(identifier, bundle);
    for (const auto& instance : instances) instance.terminate();

    // The steady clock, so that setting the wall clock neither ends the wait early nor stretches
    // it. A timeout that is not positive (or not a number) only checks; a huge one is capped so it
    // fits the clock's ticks.
    const double seconds = timeout.count() > 0 ? std::min(timeout.count(), 1e9) : 0.0;
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    // Checks before it sleeps, so nothing is waited for when all have ended. A timeout of 0.25 s
    // checks at about 0, 0.1 and 0.2 s, and once more after the loop.
    while (Clock::now() < deadline) {
        if (allEnded(instances)) return true;
        if (!platform::sleepFor(std::chrono::milliseconds(100), stop)) break;
    }
    // Catches an instance that ended during the last sleep, and gives the answer after a stop
    // request, which does not take back the signals already sent.
    return allEnded(instances);
}

}  // namespace porvalis
