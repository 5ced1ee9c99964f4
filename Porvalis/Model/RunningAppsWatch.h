#pragma once
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "KestrinUI/Core/Scheduler.h"
#include "Platform/Executors/Executor.h"

namespace porvalis {

// Follows apps starting and quitting. Linux tells no unprivileged program of another one's start
// or end, so the watch lists the running app instances every two seconds, off the main thread and
// one listing at a time, and reports on the main thread the identifiers of the instances that
// started or ended since the listing before.
class RunningAppsWatch {
public:
    // One running instance: its process id and its bundle identifier.
    using Instance = std::pair<pid_t, std::string>;
    // Blocks; runs on the background executor.
    using Listing = std::function<std::set<Instance>()>;
    // Main thread; never called with an empty set.
    using Changed = std::function<void(const std::set<std::string>& identifiers)>;

    // The pause between the end of one listing and the start of the next.
    static constexpr std::chrono::seconds interval{2};

    // Lists at once; that first listing only sets where the reports start from.
    RunningAppsWatch(std::shared_ptr<kestrin::ui::Scheduler> scheduler, platform::Executor background,
                     Changed changed, Listing listing = &live);
    // Main thread. A listing still under way reports nothing when it ends.
    ~RunningAppsWatch();
    RunningAppsWatch(const RunningAppsWatch&) = delete;
    RunningAppsWatch& operator=(const RunningAppsWatch&) = delete;

    // Every app instance the workspace finds running. Only the files of processes that run from an
    // app are read, each within a bound (platform::ProcessReader): a process started with a path on
    // a mount that does not answer neither holds the listing nor is read.
    static std::set<Instance> live();

private:
    struct State;
    static void list(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
};

}  // namespace porvalis
