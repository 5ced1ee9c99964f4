#pragma once
#include <functional>

namespace porvalis {

// Work that must end before Porvalis does, run as it quits (an update staged by a scheduled check
// put in place). The event loop goes on turning until the work is done, so the windows keep
// answering (they repaint and reply to the window manager's pings) rather than freeze.
namespace QuitWork {

// Calls `work` on the main thread with `done`, which the work calls once, from any thread, when it
// has finished; handles the main thread's events until then, and returns after it.
void finish(const std::function<void(std::function<void()> done)>& work);

// Has `work` finished that way when the application quits (QCoreApplication::aboutToQuit).
void atQuit(std::function<void(std::function<void()> done)> work);

}  // namespace QuitWork
}  // namespace porvalis
