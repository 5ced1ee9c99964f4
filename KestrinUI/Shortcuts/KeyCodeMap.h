#pragma once
#include <cstdint>
#include <optional>

#include <Qt>

#include "KestrinKit/Shortcuts/Shortcut.h"

// Between the stored macOS virtual key codes and the X server's key codes (evdev code + 8), by
// key position, and between the shortcut modifiers and X's modifier masks.
namespace kestrin::ui::KeyCodeMap {

// None for a key that has no position here (Fn, the JIS keys, media keys).
std::optional<std::uint8_t> xKeyCode(std::uint16_t macKeyCode);
std::optional<std::uint16_t> macKeyCode(std::uint8_t xKeyCode);

// control -> Control, option -> Mod1 (Alt), shift -> Shift, command -> Mod4 (Super).
std::uint16_t xMask(Shortcut::Modifiers modifiers);
// The four modifiers of an X mask; other bits (the locks, Mod2, Mod3, Mod5) are ignored.
Shortcut::Modifiers modifiersOfMask(std::uint16_t mask);
// Of a Qt key event: Meta (Super on X11) is command.
Shortcut::Modifiers modifiersOf(Qt::KeyboardModifiers modifiers);

}  // namespace kestrin::ui::KeyCodeMap
