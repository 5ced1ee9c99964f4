#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <xcb/xcb.h>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace platform {

// A keyboard layout as xkbcommon compiles it: what a key produces, and which key produces a named
// key symbol. Keys are X key codes (evdev + 8).
class XkbKeymap {
public:
    // The core keyboard of an X connection (the user's current layout); none when the server
    // lacks the keyboard extension.
    static std::optional<XkbKeymap> ofDevice(xcb_connection_t* connection);
    // A layout by its XKB names ("us", "de"), from the installed keyboard data; none when unknown.
    static std::optional<XkbKeymap> ofLayout(std::string_view layout);

    // What the key types with no modifier held, trimmed of white space and control characters at
    // both ends; none when that leaves nothing.
    std::optional<std::string> character(std::uint8_t keycode) const;
    // The first key whose unshifted symbol is `keysymName` ("Left", "a", "Page_Up"); an unknown name
    // or a symbol of no key gives none. Letters match either case.
    std::optional<std::uint8_t> keycodeOf(std::string_view keysymName) const;

private:
    struct Parts;
    explicit XkbKeymap(std::shared_ptr<Parts> parts);
    std::shared_ptr<Parts> parts_;
};

}  // namespace platform
