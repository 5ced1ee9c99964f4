#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How keys are shown, by their macOS virtual key codes (the layout-independent key positions).
namespace kestrin::KeyNames {

// Glyphs for arrows, Return and the like, names for function keys, then the layout's character
// upper-cased when the caller knows it, then the US keyboard's label, else "#" and the code.
std::string label(std::uint16_t keyCode, std::optional<std::string_view> layout = std::nullopt);
// "F1" to "F20"; none for any other key.
std::optional<std::string> functionKeyName(std::uint16_t keyCode);
// Command, Shift, Caps Lock, Option, Control and Function, left and right.
bool isModifierKey(std::uint16_t keyCode);

}  // namespace kestrin::KeyNames
