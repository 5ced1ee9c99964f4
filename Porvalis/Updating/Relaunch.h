#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "KestrinUI/Core/Scheduler.h"
#include "Platform/Log/Logger.h"
#include "Platform/Workspace/PlaceReader.h"

namespace porvalis {

// Porvalis' own restart after its update: the update framework calls it with the updated bundle.
namespace Relaunch {

// What the relaunch does around the start of the new copy, each on the main thread.
struct Steps {
    // Ends this copy once the new one has been started.
    std::function<void()> quit;
    // Just before the start: gives up what the new copy must claim (the bus name).
    std::function<void()> release;
    // After release, when no new copy was started: takes back what release gave up; false when it
    // could not.
    std::function<bool()> reclaim;
    // When no new copy was started, whatever the reason: tells the user that the update is installed
    // and that Porvalis must be opened again by hand.
    std::function<void()> stayed;
};

// How long the start of the new copy is waited for: an app that starts, not only a place.
inline constexpr std::chrono::seconds startWait{20};

// Starts the executable of `own`, the running app's bundle, on its own (as the workspace opens an
// app) but with this process's standard output and error, then quits. Any other bundle is left
// alone; when nothing could be started, the running copy stays, so the user is never left without one.
// Every relaunch ends in the quit or in `stayed`, logged either way: a copy that does not answer (it,
// or a folder above it, is marked, or another read of it is stuck), a thread the system refuses, a
// start that fails or does not end within startWait, each is said, and the bus name is taken back.
// The bundle is read (whether it is `own`, its start) through `reader`, off the window's thread, and
// its answers come back through `scheduler`: nothing waits for them, the window's thread least.
std::function<void(const std::filesystem::path& app)> make(
    std::filesystem::path own, std::shared_ptr<kestrin::ui::Scheduler> scheduler, platform::Logger log,
    Steps steps, const platform::PlaceReader& reader = platform::PlaceReader::live());

}  // namespace Relaunch
}  // namespace porvalis
