#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "KestrinKit/Shortcuts/Shortcut.h"

// Names keys by what they type in the user's current keyboard layout, so shortcuts read as the
// keyboard is labelled. Main thread only.
namespace kestrin::ui::KeyboardLayout {

// What the key (a macOS key code) types without modifiers in the layout of the X server's core
// keyboard; none without X11, for a key with no position, or when it types only white space or a
// control character (the US labels then apply).
std::optional<std::string> character(std::uint16_t keyCode);
std::optional<std::string> character(std::int32_t keyCode);
// Shortcut::displayText with the layout character of the shortcut's key.
std::string displayText(const Shortcut& shortcut);

}  // namespace kestrin::ui::KeyboardLayout
