#include "Platform/Desktop/X11KeyGrabs.h"

#include <array>
#include <cstdlib>

namespace platform {

namespace {

constexpr std::array<std::uint16_t, 4> lockVariants{0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                    XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

}  // namespace

X11KeyGrabs::X11KeyGrabs(xcb_connection_t* connection, xcb_window_t root)
    : connection_(connection), root_(root) {}

bool X11KeyGrabs::grab(std::uint8_t keycode, std::uint16_t mask) {
    std::array<xcb_void_cookie_t, lockVariants.size()> cookies{};
    for (std::size_t i = 0; i < lockVariants.size(); ++i)
        cookies[i] = xcb_grab_key_checked(connection_, 0, root_, mask | lockVariants[i], keycode,
                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    bool granted = true;
    for (const auto cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
            granted = false;
            std::free(error);
        }
    }
    // A variant that another client holds leaves the combination unreliable: give back the rest.
    // Ungrabbing a variant we never got is harmless, as an ungrab only touches our own grabs.
    if (!granted) ungrab(keycode, mask);
    return granted;
}

void X11KeyGrabs::ungrab(std::uint8_t keycode, std::uint16_t mask) {
    xcb_void_cookie_t last{};
    for (const auto lock : lockVariants)
        last = xcb_ungrab_key_checked(connection_, keycode, root_, mask | lock);
    // Waiting for the last answer means the server has released every variant: another client may
    // take the combination as soon as this returns.
    std::free(xcb_request_check(connection_, last));
}

std::optional<X11KeyGrabs::Press> X11KeyGrabs::pressOf(const xcb_generic_event_t* event) {
    if (event == nullptr || (event->response_type & 0x7f) != XCB_KEY_PRESS) return std::nullopt;
    const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
    return Press{press->detail, static_cast<std::uint16_t>(press->state & ~ignoredLocks & 0xff)};
}

}  // namespace platform
