#pragma once
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

// The X11 window manager as the EWMH defines it, on any connection to the X server: whether one
// runs that takes a request, and the request for the active window (_NET_ACTIVE_WINDOW), with the
// readers of atoms and window properties they are made of. The workspace brings another app's
// window forward with them, the interface kit its own windows.
namespace platform::WindowManager {

// Who asks for the active window, which managers weigh against their focus-stealing prevention: an
// application passing on the time of the user's action, which they check against the user's later
// work, or a pager or taskbar acting for the user, which they honour.
enum class Source : std::uint32_t { application = 1, pager = 2 };

// A reply of the server, which xcb hands over to be freed with free().
template <class Reply>
std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply) {
    return {reply, &std::free};
}

// The atom named `name`, XCB_ATOM_NONE when the server has none of that name. It is only looked
// up, never made: a name no client has made is on no window, so there is nothing to find by it.
xcb_atom_t atom(xcb_connection_t* c, std::string_view name);

// The 32-bit values of a property; empty when the window has none of that type.
std::vector<std::uint32_t> values(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                  xcb_atom_t type);

// Whether a window manager runs on `root`'s screen that takes the root-window request `request`
// (for example "_NET_ACTIVE_WINDOW"): its check window names itself, and it lists the request as
// supported.
bool supports(xcb_connection_t* c, xcb_window_t root, const char* request);

// Asks the window manager to make `window` the active window, with `time` the time of the user's
// action (XCB_CURRENT_TIME: none) and `current` the asker's active window (XCB_WINDOW_NONE: none).
// The request is flushed, not waited for.
void activate(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, Source source,
              xcb_timestamp_t time, xcb_window_t current = XCB_WINDOW_NONE);

}  // namespace platform::WindowManager
