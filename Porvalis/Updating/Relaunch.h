#pragma once
#include <filesystem>
#include <functional>
#include <memory>

#include "KestrinUI/Core/Scheduler.h"
#include "Platform/Log/Logger.h"

namespace porvalis {

// Porvalis' own restart after its update: the update framework calls it with the updated bundle.
namespace Relaunch {

// Starts the executable of `own`, the running app's bundle, on its own (as the workspace opens an
// app) but with this process's standard output and error, then calls `quit`. Any other bundle is left
// alone; when nothing could be started, the running copy stays, so the user is never left without one.
// `release` runs just before the start: it gives up what the new copy must claim (the bus name). The
// bundle is read (whether it is `own`, its start) through the place layer, off the window's thread,
// which never waits on a place; `release` and `quit` run on the main thread, through `scheduler`.
std::function<void(const std::filesystem::path& app)> make(std::filesystem::path own,
                                                           std::shared_ptr<kestrin::ui::Scheduler> scheduler,
                                                           std::function<void()> quit, platform::Logger log,
                                                           std::function<void()> release = {});

}  // namespace Relaunch
}  // namespace porvalis
