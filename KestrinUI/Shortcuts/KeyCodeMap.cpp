/*
 * Translates shortcuts between macOS key codes and modifiers, X key codes and masks, and Qt
 * modifiers. Keys go through one table of macOS and evdev pairs, read in either direction, with a
 * fixed offset between evdev and X. Modifiers go through a second table whose rows tie the three
 * forms together. Everything here is a pure lookup without state, and a key missing from the table
 * gives no value.
 */
#include "KestrinUI/Shortcuts/KeyCodeMap.h"

#include <algorithm>
#include <array>
#include <utility>

#include <xcb/xproto.h>

namespace kestrin::ui::KeyCodeMap {

namespace {

// (macOS virtual key code, Linux evdev code) of the same key position.
constexpr std::array<std::pair<std::uint16_t, std::uint16_t>, 110> positions{{
    // Letters, digits and punctuation of the ANSI block.
    {0, 30},
    {1, 31},
    {2, 32},
    {3, 33},
    {4, 35},
    {5, 34},
    {6, 44},
    {7, 45},
    {8, 46},
    {9, 47},
    {10, 86},
    {11, 48},
    {12, 16},
    {13, 17},
    {14, 18},
    {15, 19},
    {16, 21},
    {17, 20},
    {18, 2},
    {19, 3},
    {20, 4},
    {21, 5},
    {22, 7},
    {23, 6},
    {24, 13},
    {25, 10},
    {26, 8},
    {27, 12},
    {28, 9},
    {29, 11},
    {30, 27},
    {31, 24},
    {32, 22},
    {33, 26},
    {34, 23},
    {35, 25},
    {37, 38},
    {38, 36},
    {39, 40},
    {40, 37},
    {41, 39},
    {42, 43},
    {43, 51},
    {44, 53},
    {45, 49},
    {46, 50},
    {47, 52},
    {50, 41},
    // Return, Tab, Space, Delete, Escape.
    {36, 28},
    {48, 15},
    {49, 57},
    {51, 14},
    {53, 1},
    // The modifier keys: right and left Command, Shift, Caps Lock, Option, Control, right Shift,
    // right Option, right Control.
    {54, 126},
    {55, 125},
    {56, 42},
    {57, 58},
    {58, 56},
    {59, 29},
    {60, 54},
    {61, 100},
    {62, 97},
    // Keypad.
    {65, 83},
    {67, 55},
    {69, 78},
    {71, 69},
    {75, 98},
    {76, 96},
    {78, 74},
    {81, 117},
    {82, 82},
    {83, 79},
    {84, 80},
    {85, 81},
    {86, 75},
    {87, 76},
    {88, 77},
    {89, 71},
    {91, 72},
    {92, 73},
    // F1 to F20.
    {122, 59},
    {120, 60},
    {99, 61},
    {118, 62},
    {96, 63},
    {97, 64},
    {98, 65},
    {100, 66},
    {101, 67},
    {109, 68},
    {103, 87},
    {111, 88},
    {105, 183},
    {107, 184},
    {113, 185},
    {106, 186},
    {64, 187},
    {79, 188},
    {80, 189},
    {90, 190},
    // Help (Insert on a PC keyboard), Home, Page Up, Forward Delete, End, Page Down, arrows.
    {114, 110},
    {115, 102},
    {116, 104},
    {117, 111},
    {119, 107},
    {121, 109},
    {123, 105},
    {124, 106},
    {125, 108},
    {126, 103},
}};

// X key codes under evdev are the evdev code plus 8, as the X protocol reserves the codes below 8.
constexpr std::uint16_t xOffset = 8;

// One modifier in its three forms; the functions below loop over these rows, so a new modifier
// needs only a row here.
struct ModifierRow {
    Shortcut::Modifiers member;
    std::uint16_t mask;
    Qt::KeyboardModifier qt;
};

// Alt is taken as Mod1 and the Meta (Super) key as Mod4, the usual X layout. Lock keys have no
// row, so they never enter a mask or a set.
constexpr std::array<ModifierRow, 4> modifierRows{{
    {Shortcut::Modifiers::control, XCB_MOD_MASK_CONTROL, Qt::ControlModifier},
    {Shortcut::Modifiers::option, XCB_MOD_MASK_1, Qt::AltModifier},
    {Shortcut::Modifiers::shift, XCB_MOD_MASK_SHIFT, Qt::ShiftModifier},
    {Shortcut::Modifiers::command, XCB_MOD_MASK_4, Qt::MetaModifier},
}};

}  // namespace

std::optional<std::uint8_t> xKeyCode(std::uint16_t macKeyCode) {
    // A linear search, as the table is grouped by kind of key and not sorted by code.
    const auto found =
        std::ranges::find(positions, macKeyCode, &std::pair<std::uint16_t, std::uint16_t>::first);
    if (found == positions.end()) return std::nullopt;
    // The cast loses nothing: the largest evdev code in the table is 190, giving 198. For example,
    // macOS code 0 maps to evdev 30 and so to X code 38.
    return static_cast<std::uint8_t>(found->second + xOffset);
}

std::optional<std::uint16_t> macKeyCode(std::uint8_t xKeyCode) {
    // Without this check the subtraction would go negative and wrap to a large unsigned code.
    if (xKeyCode < xOffset) return std::nullopt;
    const auto evdev = static_cast<std::uint16_t>(xKeyCode - xOffset);
    // No evdev code appears twice in the table, so this exactly reverses xKeyCode(): X code 38
    // becomes evdev 30, then macOS code 0.
    const auto found = std::ranges::find(positions, evdev, &std::pair<std::uint16_t, std::uint16_t>::second);
    if (found == positions.end()) return std::nullopt;
    return found->first;
}

// Command with shift gives 64 | 1 = 65; an empty set gives 0.
std::uint16_t xMask(Shortcut::Modifiers modifiers) {
    std::uint16_t mask = 0;
    for (const auto& row : modifierRows)
        if (modifiers.contains(row.member)) mask |= row.mask;
    return mask;
}

Shortcut::Modifiers modifiersOfMask(std::uint16_t mask) {
    Shortcut::Modifiers modifiers;
    // Bits without a row are ignored: mask 66, Mod4 plus Caps Lock, yields command alone.
    for (const auto& row : modifierRows)
        if (mask & row.mask) modifiers.insert(row.member);
    return modifiers;
}

// Qt flags without a row, such as KeypadModifier, are dropped, so a keypad key adds no modifier.
Shortcut::Modifiers modifiersOf(Qt::KeyboardModifiers qtModifiers) {
    Shortcut::Modifiers modifiers;
    for (const auto& row : modifierRows)
        if (qtModifiers.testFlag(row.qt)) modifiers.insert(row.member);
    return modifiers;
}

}  // namespace kestrin::ui::KeyCodeMap
