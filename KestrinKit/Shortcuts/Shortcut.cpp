/*
 * Converts shortcuts between system modifier flags, shown and spoken text, and JSON, and decides
 * what a key press means while a shortcut is being recorded. The modifier conversions loop over
 * one table, so glyphs and spoken names come out in the same order. Key names come from KeyNames
 * and Copy, and the usability test and the recorder share one idea of a real modifier. JSON
 * numbers pass through integerOf() before they are narrowed or stored.
 */
#include "KestrinKit/Shortcuts/Shortcut.h"

#include <array>
#include <limits>

#include <nlohmann/json.hpp>

#include "KestrinKit/Shortcuts/KeyNames.h"
#include "KestrinKit/Text/Copy.h"
#include "Platform/Text/JsonInteger.h"

namespace kestrin {

namespace {

// One modifier in each of its forms. The spoken name is a function, called when the text is built,
// so the constant table holds no finished string.
struct ModifierRow {
    Shortcut::Modifiers member;
    std::uint32_t carbonMask;
    std::uint64_t eventFlag;
    std::string_view glyph;
    std::string (*spokenName)();
};

// Every mapping walks this table in this order.
constexpr std::array<ModifierRow, 4> modifierTable{{
    {Shortcut::Modifiers::control, 0x1000, 0x40000, "⌃", Copy::Keys::control},
    {Shortcut::Modifiers::option, 0x800, 0x80000, "⌥", Copy::Keys::option},
    {Shortcut::Modifiers::shift, 0x200, 0x20000, "⇧", Copy::Keys::shift},
    {Shortcut::Modifiers::command, 0x100, 0x100000, "⌘", Copy::Keys::command},
}};

constexpr std::uint16_t deleteKey = 51;
constexpr std::uint16_t forwardDeleteKey = 117;
constexpr std::uint16_t escapeKey = 53;

bool holdsRealModifier(Shortcut::Modifiers modifiers) {
    // Shift is left out because with a letter it merely types a capital: Shift alone yields false,
    // Control with Shift yields true.
    return !(modifiers & Shortcut::Modifiers{Shortcut::Modifiers::control, Shortcut::Modifiers::option,
                                             Shortcut::Modifiers::command})
                .isEmpty();
}

// A whole number that fits the signed 64-bit raw values; anything else fails as the decoder does.
std::int64_t integerOf(const nlohmann::json& json, const std::string& what) {
    // True for unsigned numbers as well, so a value above the signed range passes here and is
    // caught by the conversion below. A float such as 3.0 is refused.
    if (!json.is_number_integer())
        throw nlohmann::json::type_error::create(302, what + " is not an integer", &json);
    const auto number = platform::JsonInteger::value(json);
    if (!number) throw nlohmann::json::out_of_range::create(406, what + " is out of range", &json);
    return *number;
}

}  // namespace

Shortcut::Modifiers Shortcut::Modifiers::withCarbonFlags(std::uint32_t carbonFlags) {
    Modifiers modifiers;
    // Bits outside the table are ignored: 0x1100 gives Control and Command.
    for (const auto& row : modifierTable)
        if (carbonFlags & row.carbonMask) modifiers.insert(row.member);
    return modifiers;
}

Shortcut::Modifiers Shortcut::Modifiers::withEventFlags(std::uint64_t eventFlags) {
    Modifiers modifiers;
    for (const auto& row : modifierTable)
        if (eventFlags & row.eventFlag) modifiers.insert(row.member);
    return modifiers;
}

std::uint32_t Shortcut::Modifiers::carbonMask() const {
    std::uint32_t mask = 0;
    // The reverse of withCarbonFlags(): Command with Shift gives 0x300.
    for (const auto& row : modifierTable)
        if (contains(row.member)) mask |= row.carbonMask;
    return mask;
}

std::string Shortcut::Modifiers::glyphs() const {
    std::string glyphs;
    for (const auto& row : modifierTable)
        if (contains(row.member)) glyphs += row.glyph;
    return glyphs;
}

std::optional<Shortcut> Shortcut::withCarbonModifiers(std::int64_t keyCode, std::uint32_t carbonModifiers) {
    // Tested before the cast, which would turn 65536 into key 0. The highest code accepted is
    // 65534.
    if (keyCode < 0 || keyCode > 65534) return std::nullopt;
    return Shortcut{static_cast<std::uint16_t>(keyCode), Modifiers::withCarbonFlags(carbonModifiers)};
}

bool Shortcut::isUsable() const {
    // A function key needs no modifier; any other key needs Control, Option or Command.
    return holdsRealModifier(modifiers) || KeyNames::functionKeyName(keyCode);
}

std::string Shortcut::displayText(std::optional<std::string_view> layout) const {
    return modifiers.glyphs() + KeyNames::label(keyCode, layout);
}

std::string Shortcut::spokenText(std::optional<std::string_view> layout) const {
    std::string text;
    for (const auto& row : modifierTable)
        if (modifiers.contains(row.member)) text += row.spokenName() + "-";
    // A key without a spoken name falls back to the label that is shown for it.
    return text + Copy::Keys::name(keyCode).value_or(KeyNames::label(keyCode, layout));
}

Shortcut::Recording Shortcut::Recording::of(std::uint16_t keyCode, Modifiers modifiers, bool allowsBareKey) {
    // A modifier key by itself is not yet a shortcut, so the recording goes on until another key
    // arrives.
    if (KeyNames::isModifierKey(keyCode)) return waiting();
    if (modifiers.isEmpty()) {
        // Delete, Forward Delete and Escape act on the recorder only when pressed bare; Command
        // with Delete is recorded like any other shortcut.
        if (keyCode == deleteKey || keyCode == forwardDeleteKey) return clear();
        if (keyCode == escapeKey) return cancel();
    } else if (holdsRealModifier(modifiers)) {
        return set({keyCode, modifiers});
    }
    // Reached by a bare key or one held with Shift alone: F5 is set, while A is set only if bare
    // keys are allowed.
    if (KeyNames::functionKeyName(keyCode) || allowsBareKey) return set({keyCode, modifiers});
    return needsModifier();
}

void to_json(nlohmann::json& json, const Shortcut::Modifiers& modifiers) {
    json = modifiers.rawValue();
}

void from_json(const nlohmann::json& json, Shortcut::Modifiers& modifiers) {
    modifiers = Shortcut::Modifiers(integerOf(json, "modifiers"));
}

void to_json(nlohmann::json& json, const Shortcut& shortcut) {
    json = {{"keyCode", shortcut.keyCode}, {"modifiers", shortcut.modifiers}};
}

void from_json(const nlohmann::json& json, Shortcut& shortcut) {
    // at() throws when the key is absent, so both fields are required.
    const auto keyCode = integerOf(json.at("keyCode"), "keyCode");
    // Checked while still 64 bits wide, since narrowing would quietly turn 70000 into 4464.
    if (keyCode < 0 || keyCode > std::numeric_limits<std::uint16_t>::max())
        throw nlohmann::json::out_of_range::create(
            406, "keyCode " + std::to_string(keyCode) + " is out of range", &json);
    shortcut.keyCode = static_cast<std::uint16_t>(keyCode);
    shortcut.modifiers = json.at("modifiers").get<Shortcut::Modifiers>();
}

}  // namespace kestrin
