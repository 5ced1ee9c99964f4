/*
 * Builds an xkbcommon keymap from the X server's core keyboard or from a layout name, and looks up
 * keys in both directions. Each factory fills a Parts step by step and gives nothing at the first
 * step that fails, so an object that was made has a context, a keymap and a state. Lookups only
 * read these, and copies of an object share them.
 */
#include "Platform/Desktop/XkbKeymap.h"

#include <algorithm>
#include <string>

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace platform {

struct XkbKeymap::Parts {
    xkb_context* context = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* state = nullptr;

    // A factory may give up half way, so each handle is released only if it was made.
    ~Parts() {
        if (state) xkb_state_unref(state);
        if (keymap) xkb_keymap_unref(keymap);
        if (context) xkb_context_unref(context);
    }
};

namespace {

bool isBlank(unsigned char c) {
    // White space and C0 control characters; the layout may also give DEL for a key.
    return c <= 0x20 || c == 0x7f;
}

// Works on bytes: the two bytes of a no-break space are not blank to isBlank, so that character
// needs its own step. A text of just "\xc2\xa0" ends up empty.
std::string trimmed(std::string text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && isBlank(static_cast<unsigned char>(text[end - 1]))) --end;
    // U+00A0 no-break space, which some layouts put on the space bar's levels.
    if (end - begin >= 2 && text.compare(end - 2, 2, "\xc2\xa0") == 0) end -= 2;
    return text.substr(begin, end - begin);
}

}  // namespace

XkbKeymap::XkbKeymap(std::shared_ptr<Parts> parts) : parts_(std::move(parts)) {}

std::optional<XkbKeymap> XkbKeymap::ofDevice(xcb_connection_t* connection) {
    if (connection == nullptr) return std::nullopt;
    // The extension must be set up on the connection before the device and keymap calls below can
    // use it.
    if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr,
                                     nullptr))
        return std::nullopt;
    auto parts = std::make_shared<Parts>();
    parts->context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!parts->context) return std::nullopt;
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (device < 0) return std::nullopt;
    parts->keymap =
        xkb_x11_keymap_new_from_device(parts->context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!parts->keymap) return std::nullopt;
    parts->state = xkb_state_new(parts->keymap);
    if (!parts->state) return std::nullopt;
    return XkbKeymap(std::move(parts));
}

std::optional<XkbKeymap> XkbKeymap::ofLayout(std::string_view layout) {
    auto parts = std::make_shared<Parts>();
    // Without this flag, variables such as XKB_DEFAULT_OPTIONS could fill in the names left null
    // below, and the same layout name would give different keymaps.
    parts->context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    if (!parts->context) return std::nullopt;
    const std::string name(layout);
    const xkb_rule_names names{"evdev", "pc105", name.c_str(), nullptr, nullptr};
    parts->keymap = xkb_keymap_new_from_names(parts->context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!parts->keymap) return std::nullopt;
    parts->state = xkb_state_new(parts->keymap);
    if (!parts->state) return std::nullopt;
    return XkbKeymap(std::move(parts));
}

std::optional<std::string> XkbKeymap::character(std::uint8_t keycode) const {
    char buffer[16] = {};
    // The state is never updated with a modifier, so this is the plain key. The length returned
    // leaves out the final NUL and counts what the full text needs: 15 bytes fit, while 16 or more
    // mean a cut text, which is refused.
    const int length = xkb_state_key_get_utf8(parts_->state, keycode, buffer, sizeof buffer);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return std::nullopt;
    std::string text = trimmed(std::string(buffer, static_cast<std::size_t>(length)));
    if (text.empty()) return std::nullopt;
    return text;
}

std::optional<std::uint8_t> XkbKeymap::keycodeOf(std::string_view keysymName) const {
    const std::string name(keysymName);
    // The exact name goes first because case can tell symbols apart ("a" and "A"); only an unknown
    // name is tried again in any case, so "page_up" still finds Page_Up.
    xkb_keysym_t wanted = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS);
    if (wanted == XKB_KEY_NoSymbol) wanted = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_CASE_INSENSITIVE);
    if (wanted == XKB_KEY_NoSymbol) return std::nullopt;
    const xkb_keysym_t lower = xkb_keysym_to_lower(wanted);
    const xkb_keycode_t min = xkb_keymap_min_keycode(parts_->keymap);
    // Keymaps may have key codes above 255, which the cast to eight bits would turn into another
    // key.
    const xkb_keycode_t max = std::min<xkb_keycode_t>(xkb_keymap_max_keycode(parts_->keymap), 255);
    for (xkb_keycode_t key = min; key <= max; ++key) {
        const xkb_keysym_t* syms = nullptr;
        // Layout 0, level 0: the unshifted symbols. "A" is found on the key that gives "a" here,
        // through the lower-case comparison.
        const int count = xkb_keymap_key_get_syms_by_level(parts_->keymap, key, 0, 0, &syms);
        for (int i = 0; i < count; ++i)
            if (syms[i] == wanted || xkb_keysym_to_lower(syms[i]) == lower)
                return static_cast<std::uint8_t>(key);
    }
    return std::nullopt;
}

}  // namespace platform
