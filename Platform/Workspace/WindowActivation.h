#pragma once
#include <sys/types.h>

#include <vector>

namespace platform::WindowActivation {

// Brings forward the topmost shown top-level window that one of `processes` made on the X11
// display named by DISPLAY. Under a window manager that offers _NET_ACTIVE_WINDOW it asks the
// manager, as a taskbar does (which also restores a minimised window); on a display without one,
// it raises the window and gives it the keyboard focus itself. A window counts as a process's when
// the server knows it as that client's (X-Resource), else by its _NET_WM_PID. False without a
// display, or without such a window (a Wayland client has none there).
bool activate(const std::vector<pid_t>& processes);

}  // namespace platform::WindowActivation
