#pragma once
#include <cstdint>
#include <optional>

#include <xcb/xcb.h>

namespace platform {

// Passive key grabs on the root window of an X connection, the X form of system-wide hot keys.
// A grab covers the combination with and without Caps Lock and Num Lock, as X matches the exact
// modifier state; presses report the mask with those two locks stripped.
class X11KeyGrabs {
public:
    struct Press {
        std::uint8_t keycode = 0;
        std::uint16_t mask = 0;
        friend bool operator==(const Press&, const Press&) = default;
    };

    // Lock and Mod2 (Num Lock on every common layout): ignored in a grab's mask.
    static constexpr std::uint16_t ignoredLocks = XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2;

    // Not owned; it must outlive the grabs.
    X11KeyGrabs(xcb_connection_t* connection, xcb_window_t root);

    // Grabs all four lock variants and waits for the server's answer. False when any variant is
    // refused (another client holds it: BadAccess); the variants already grabbed are released.
    bool grab(std::uint8_t keycode, std::uint16_t mask);
    // Returns once the server has released all four variants.
    void ungrab(std::uint8_t keycode, std::uint16_t mask);

    // A key press (not a release) on any window, with the locks stripped; none for other events.
    static std::optional<Press> pressOf(const xcb_generic_event_t* event);

private:
    xcb_connection_t* connection_;
    xcb_window_t root_;
};

}  // namespace platform
