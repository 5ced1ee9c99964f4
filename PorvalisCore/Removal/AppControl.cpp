#include "PorvalisCore/Removal/AppControl.h"

#include <algorithm>
#include <vector>

#include "Platform/Executors/Sleep.h"
#include "Platform/Files/ResolvedPath.h"
#include "Platform/Workspace/RunningApplication.h"

namespace porvalis {
namespace {

using platform::RunningApplication;

std::vector<RunningApplication> instancesFrom(const std::string& identifier,
                                              const std::filesystem::path& bundle) {
    const auto location = platform::resolvedPath(bundle);
    auto instances = RunningApplication::withBundleIdentifier(identifier);
    std::erase_if(instances, [&](const RunningApplication& instance) {
        return platform::resolvedPath(instance.bundleURL()) != location;
    });
    return instances;
}

bool allEnded(const std::vector<RunningApplication>& instances) {
    return std::all_of(instances.begin(), instances.end(),
                       [](const RunningApplication& instance) { return instance.isTerminated(); });
}

}  // namespace

const std::function<bool(const std::string&, const std::filesystem::path&)> AppControl::running =
    &AppControl::isRunning;

bool AppControl::isRunning(const std::string& identifier, const std::filesystem::path& bundle) {
    return !allEnded(instancesFrom(identifier, bundle));
}

bool AppControl::quit(const std::string& identifier, const std::filesystem::path& bundle,
                      std::chrono::duration<double> timeout, std::stop_token stop) {
    using Clock = std::chrono::steady_clock;
    const auto instances = instancesFrom(identifier, bundle);
    for (const auto& instance : instances) instance.terminate();

    // The steady clock, so that setting the wall clock neither ends the wait early nor stretches
    // it. A timeout that is not positive (or not a number) only checks; a huge one is capped so it
    // fits the clock's ticks.
    const double seconds = timeout.count() > 0 ? std::min(timeout.count(), 1e9) : 0.0;
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < deadline) {
        if (allEnded(instances)) return true;
        if (!platform::sleepFor(std::chrono::milliseconds(100), stop)) break;
    }
    return allEnded(instances);
}

}  // namespace porvalis
