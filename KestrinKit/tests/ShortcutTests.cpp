/*
 * Checks keyboard shortcuts from recording a key press to showing, storing and comparing the
 * result. A Shortcut is a key code plus a set of modifiers, and Recording::of decides whether a
 * press sets, clears, cancels or has to wait for more. The modifier set has its own bit values and
 * translates to and from the system's event and Carbon masks. ShortcutConflicts then compares
 * finished shortcuts with each other and with those the system holds.
 */
#include "KestrinKit/Shortcuts/Shortcut.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "KestrinKit/Shortcuts/KeyNames.h"
#include "KestrinKit/Shortcuts/ShortcutConflicts.h"
#include "tests/support/ScopedEnv.h"

using kestrin::Shortcut;
using Modifiers = Shortcut::Modifiers;
using Recording = Shortcut::Recording;

namespace {

// Mac virtual key codes. 0 is a real key, so it cannot stand for "no key".
constexpr std::uint16_t keyA = 0;
constexpr std::uint16_t keyJ = 38;
constexpr std::uint16_t keyK = 40;
constexpr std::uint16_t leftArrow = 123;
constexpr std::uint16_t space = 49;
constexpr std::uint16_t deleteKey = 51;
constexpr std::uint16_t forwardDelete = 117;
constexpr std::uint16_t escape = 53;
// Function key codes do not follow their numbers (F5 is 96, F20 is 90), so they need a table, not
// a range check.
constexpr std::uint16_t f5 = 96;
constexpr std::uint16_t f20 = 90;
constexpr std::uint16_t leftCommand = 55;
constexpr std::uint16_t function = 63;

const Modifiers none;
const Modifiers command = Modifiers::command;
const Modifiers shift = Modifiers::shift;
const Modifiers shiftCommand{Modifiers::shift, Modifiers::command};

}  // namespace

TEST(Shortcut, RecordingOutcomes) {
    // The order of the rules matters. A modifier key alone waits, even where bare keys are
    // allowed. Bare Escape and Delete cancel and clear before the bare-key rule is asked, but with
    // a modifier they are ordinary keys. Shift alone is not enough for a letter, since Shift-A
    // just types a capital; it is enough for a function key or when bare keys are allowed.
    const struct {
        const char* name;
        std::uint16_t key;
        Modifiers modifiers;
        bool allowsBareKey;
        Recording expect;
    } cases[] = {
        {"a modifier alone", leftCommand, command, false, Recording::waiting()},
        {"the Function key alone", function, none, true, Recording::waiting()},
        {"bare Escape", escape, none, true, Recording::cancel()},
        {"bare Delete", deleteKey, none, true, Recording::clear()},
        {"bare Forward Delete", forwardDelete, none, false, Recording::clear()},
        {"Command-Escape", escape, command, false, Recording::set({escape, command})},
        {"Shift-Delete", deleteKey, shift, false, Recording::needsModifier()},
        {"Shift-Escape with bare keys", escape, shift, true, Recording::set({escape, shift})},
        {"bare F5", f5, none, false, Recording::set({f5, none})},
        {"Shift-F20", f20, shift, false, Recording::set({f20, shift})},
        {"bare A", keyA, none, false, Recording::needsModifier()},
        {"bare A with bare keys", keyA, none, true, Recording::set({keyA, none})},
        {"Shift-A", keyA, shift, false, Recording::needsModifier()},
        {"Shift-A with bare keys", keyA, shift, true, Recording::set({keyA, shift})},
        {"Control-A", keyA, Modifiers::control, false, Recording::set({keyA, Modifiers::control})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Recording::of(c.key, c.modifiers, c.allowsBareKey), c.expect);
    }
}

TEST(Shortcut, ModifierFlagMappings) {
    // Shift is 0x200 and Command 0x100 in Carbon's mask.
    EXPECT_EQ(shiftCommand.carbonMask(), 0x300u);
    // The set's own bits are control 1, option 2, shift 4 and command 8, so control with command
    // gives 9.
    EXPECT_EQ(Modifiers::withEventFlags(0x40000 | 0x100000).rawValue(), 9);
    // Device-dependent bits (here the left-Command bit 0x8) and Caps Lock (0x10000) are ignored.
    EXPECT_EQ(Modifiers::withEventFlags(0x100000 | 0x10000 | 0x8), command);
    // The four known flags add up to 1 + 2 + 4 + 8 = 15; 0x80 belongs to none of them and is
    // dropped.
    EXPECT_EQ(Modifiers::withCarbonFlags(0x1000 | 0x800 | 0x200 | 0x100 | 0x80).rawValue(), 15);
    EXPECT_EQ(Modifiers(15).glyphs(), "⌃⌥⇧⌘");
    // A bit the table does not know stays in the set and maps to nothing.
    EXPECT_EQ(Modifiers(16 | 8).carbonMask(), 0x100u);
    EXPECT_EQ(Modifiers(16 | 8).glyphs(), "⌘");
}

TEST(Shortcut, SystemHotKeysInRange) {
    // 65535 fits the 16-bit key code but is refused all the same; 65534 is the highest code
    // accepted.
    EXPECT_EQ(Shortcut::withCarbonModifiers(65535, 0x100), std::nullopt);
    EXPECT_EQ(Shortcut::withCarbonModifiers(-1, 0x100), std::nullopt);
    EXPECT_EQ(Shortcut::withCarbonModifiers(65534, 0x100), (Shortcut{65534, command}));
}

TEST(Shortcut, Usable) {
    EXPECT_TRUE((Shortcut{keyK, Modifiers::option}.isUsable()));
    EXPECT_FALSE((Shortcut{keyK, shift}.isUsable()));
    EXPECT_TRUE((Shortcut{f5, none}.isUsable()));
}

TEST(Shortcut, DisplayText) {
    // The layout's character replaces the US label for ordinary keys only; arrows and function
    // keys keep their own names whatever the layout says. Upper-casing has to handle more than
    // ASCII, as ö to Ö shows. A key with no label falls back to "#" and its code.
    const struct {
        const char* name;
        Shortcut shortcut;
        std::optional<std::string_view> layout;
        std::string expect;
    } cases[] = {
        {"US label", {keyK, shiftCommand}, std::nullopt, "⇧⌘K"},
        {"layout character upper-cased", {keyK, shiftCommand}, "k", "⇧⌘K"},
        {"layout character beyond ASCII", {41, command}, "ö", "⌘Ö"},
        {"a special key keeps its glyph", {leftArrow, Modifiers::control}, "x", "⌃←"},
        {"a function key keeps its name", {f20, none}, "x", "F20"},
        {"Space is named", {space, Modifiers::option}, std::nullopt, "⌥Space"},
        {"an unknown key", {10, none}, std::nullopt, "#10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.shortcut.displayText(c.layout), c.expect);
    }
}

TEST(Shortcut, SpokenText) {
    // Fixes the locale, because the expected key and modifier names are the English ones.
    support::ScopedEnv english{{"LC_ALL", "C"}};
    const struct {
        const char* name;
        Shortcut shortcut;
        std::optional<std::string_view> layout;
        std::string expect;
    } cases[] = {
        {"named key", {space, {Modifiers::control, Modifiers::option}}, std::nullopt, "Control-Option-Space"},
        {"modifiers in table order", {keyK, shiftCommand}, std::nullopt, "Shift-Command-K"},
        {"layout character", {keyK, command}, "q", "Command-Q"},
        {"function key", {f5, none}, std::nullopt, "F5"},
        {"named key over the layout", {forwardDelete, command}, "x", "Command-Forward Delete"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.shortcut.spokenText(c.layout), c.expect);
    }
}

TEST(Shortcut, KeyTables) {
    EXPECT_EQ(kestrin::KeyNames::functionKeyName(122), "F1");
    EXPECT_EQ(kestrin::KeyNames::functionKeyName(64), "F17");
    EXPECT_EQ(kestrin::KeyNames::functionKeyName(keyA), std::nullopt);
    EXPECT_TRUE(kestrin::KeyNames::isModifierKey(54));
    // 63 is the last modifier code; 64 is already F17.
    EXPECT_TRUE(kestrin::KeyNames::isModifierKey(63));
    EXPECT_FALSE(kestrin::KeyNames::isModifierKey(64));
    EXPECT_EQ(kestrin::KeyNames::label(50), "`");
}

TEST(Shortcut, Json) {
    const auto decoded =
        nlohmann::json::parse(R"({"keyCode": 40, "modifiers": 12, "extra": true})").get<Shortcut>();
    // 12 is shift 4 plus command 8, and the extra key is ignored.
    EXPECT_EQ(decoded, (Shortcut{keyK, shiftCommand}));
    EXPECT_EQ(nlohmann::json(decoded), nlohmann::json::parse(R"({"keyCode": 40, "modifiers": 12})"));
    // 48 is made of the bits 16 and 32, which no modifier uses. They are kept on reading, so the
    // stored value survives a round trip.
    EXPECT_EQ(
        nlohmann::json::parse(R"({"keyCode": 1, "modifiers": 48})").get<Shortcut>().modifiers.rawValue(), 48);

    // A plain numeric conversion could wrap 70000 or -1 into a 16-bit code and cut 40.5 down to
    // 40, giving a different key without an error. Each of these texts must therefore throw.
    for (const char* text : {R"({"keyCode": 70000, "modifiers": 0})", R"({"keyCode": -1, "modifiers": 0})",
                             R"({"keyCode": 40})", R"({"modifiers": 8})",
                             R"({"keyCode": 40.5, "modifiers": 8})", R"({"keyCode": 40, "modifiers": "8"})",
                             R"({"keyCode": 40, "modifiers": 18446744073709551615})", R"([40, 8])"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(nlohmann::json::parse(text).get<Shortcut>(), nlohmann::json::exception);
    }
}

TEST(Shortcut, ConflictsBetweenNamesComeBeforeTheSystem) {
    using Conflict = kestrin::ShortcutConflict<std::string>;
    // a, b and e share Command-K, so each one lists the other two, in order and without itself. c
    // clashes with the system alone, and d is free and gets no entry.
    const std::map<std::string, Shortcut> bindings{
        {"a", {keyK, command}},      {"b", {keyK, command}}, {"c", {keyJ, command}},
        {"d", {keyJ, shiftCommand}}, {"e", {keyK, command}},
    };
    // Command-K is in the system's set as well, which shows that a clash between names hides the
    // one with the system.
    const std::unordered_set<Shortcut> system{{keyJ, command}, {keyK, command}};
    const std::map<std::string, Conflict> expect{
        {"a", Conflict::sameAs({"b", "e"})},
        {"b", Conflict::sameAs({"a", "e"})},
        {"c", Conflict::system()},
        {"e", Conflict::sameAs({"a", "b"})},
    };
    EXPECT_EQ(kestrin::ShortcutConflicts::find(bindings, system), expect);
}
