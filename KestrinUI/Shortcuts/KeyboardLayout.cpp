/*
 * Maps a stored key code to its X key code and looks that up in the keymap of the running X
 * server; a failure on the way gives none, which displayText passes on to Shortcut.
 */
#include "KestrinUI/Shortcuts/KeyboardLayout.h"

#include <QGuiApplication>
#include <limits>

#include "KestrinUI/Shortcuts/KeyCodeMap.h"
#include "Platform/Desktop/XkbKeymap.h"

namespace kestrin::ui::KeyboardLayout {

std::optional<std::string> character(std::uint16_t keyCode) {
    const auto xKey = KeyCodeMap::xKeyCode(keyCode);
    if (!xKey) return std::nullopt;
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr) return std::nullopt;
    // Compiled on every call, so a layout switched since the last one shows at once.
    const auto keymap = platform::XkbKeymap::ofDevice(x11->connection());
    if (!keymap) return std::nullopt;
    return keymap->character(*xKey);
}

std::optional<std::string> character(std::int32_t keyCode) {
    // Checked before the narrowing cast, which would wrap 65536 to key code 0.
    if (keyCode < 0 || keyCode > std::numeric_limits<std::uint16_t>::max()) return std::nullopt;
    return character(static_cast<std::uint16_t>(keyCode));
}

std::string displayText(const Shortcut& shortcut) {
    // Owns the characters the string_view below points to, so it must live until that call
    // returns.
    const auto layout = character(shortcut.keyCode);
    return shortcut.displayText(layout ? std::optional<std::string_view>(*layout) : std::nullopt);
}

}  // namespace kestrin::ui::KeyboardLayout
