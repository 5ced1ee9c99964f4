/*
 * Turns a key code into the text shown for it. label() asks its sources in a fixed order and the
 * first match wins, so a code found in an earlier table never reaches the layout or a later table.
 * Both label tables and the function keys are searched linearly and need no sorting.
 */
#include "KestrinKit/Shortcuts/KeyNames.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace kestrin::KeyNames {

namespace {

using Label = std::pair<std::uint16_t, std::string_view>;

// F1 to F20, in order.
constexpr std::array<std::uint16_t, 20> functionKeys{122, 120, 99,  118, 96,  97,  98, 100, 101, 109,
                                                     103, 111, 105, 107, 113, 106, 64, 79,  80,  90};

// Consulted before the layout, so a layout's blank for the space bar cannot replace the word
// "Space".
constexpr std::array<Label, 15> specialLabels{{
    {123, "←"},
    {124, "→"},
    {125, "↓"},
    {126, "↑"},
    {36, "↩"},
    {76, "⌤"},
    {48, "⇥"},
    {49, "Space"},
    {51, "⌫"},
    {117, "⌦"},
    {53, "⎋"},
    {115, "↖"},
    {119, "↘"},
    {116, "⇞"},
    {121, "⇟"},
}};

// Used when the caller passes no layout character: code 12 then reads "Q" whatever keyboard layout
// is active.
constexpr std::array<Label, 47> usLabels{{
    {0, "A"},   {11, "B"}, {8, "C"},  {2, "D"},  {14, "E"}, {3, "F"},  {5, "G"},  {4, "H"},
    {34, "I"},  {38, "J"}, {40, "K"}, {37, "L"}, {46, "M"}, {45, "N"}, {31, "O"}, {35, "P"},
    {12, "Q"},  {15, "R"}, {1, "S"},  {17, "T"}, {32, "U"}, {9, "V"},  {13, "W"}, {7, "X"},
    {16, "Y"},  {6, "Z"},  {29, "0"}, {18, "1"}, {19, "2"}, {20, "3"}, {21, "4"}, {23, "5"},
    {22, "6"},  {26, "7"}, {28, "8"}, {25, "9"}, {27, "-"}, {24, "="}, {33, "["}, {30, "]"},
    {42, "\\"}, {41, ";"}, {39, "'"}, {43, ","}, {47, "."}, {44, "/"}, {50, "`"},
}};

std::optional<std::string_view> find(std::span<const Label> table, std::uint16_t keyCode) {
    const auto found = std::ranges::find(table, keyCode, &Label::first);
    if (found == table.end()) return std::nullopt;
    // The view points into a string literal, so it stays valid after the call.
    return found->second;
}

std::string upperCased(std::string_view text) {
    std::string upper;
    // The root locale keeps the result independent of the user's language: "i" becomes "I" even on
    // a Turkish system. Upper-casing may lengthen the text, as "ß" becomes "SS".
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
        .toUpper(icu::Locale::getRoot())
        .toUTF8String(upper);
    return upper;
}

}  // namespace

std::string label(std::uint16_t keyCode, std::optional<std::string_view> layout) {
    if (const auto special = find(specialLabels, keyCode)) return std::string(*special);
    if (const auto name = functionKeyName(keyCode)) return *name;
    // A layout that produces nothing for the key is no layout character.
    if (layout && !layout->empty()) return upperCased(*layout);
    if (const auto us = find(usLabels, keyCode)) return std::string(*us);
    // Code 200 is in no table and, without a layout character, gives "#200".
    return "#" + std::to_string(keyCode);
}

std::optional<std::string> functionKeyName(std::uint16_t keyCode) {
    const auto found = std::ranges::find(functionKeys, keyCode);
    if (found == functionKeys.end()) return std::nullopt;
    // The position in the array carries the number: code 99 stands at index 2 and gives "F3".
    // Reordering the array would rename keys.
    return "F" + std::to_string(found - functionKeys.begin() + 1);
}

bool isModifierKey(std::uint16_t keyCode) {
    // The modifier codes form one unbroken block, both ends included.
    return keyCode >= 54 && keyCode <= 63;
}

}  // namespace kestrin::KeyNames
