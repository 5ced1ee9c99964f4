#include "KestrinUI/Shortcuts/KeyCodeMap.h"

#include <gtest/gtest.h>

#include <set>

#include "KestrinKit/Shortcuts/KeyNames.h"
#include "Platform/Desktop/XkbKeymap.h"

namespace {

using kestrin::Shortcut;
using Mods = Shortcut::Modifiers;
namespace KeyCodeMap = kestrin::ui::KeyCodeMap;

TEST(KeyCodeMap, EveryPositionRoundTripsAndNoTwoKeysShareOne) {
    std::set<std::uint8_t> xKeys;
    int mapped = 0;
    for (std::uint16_t mac = 0; mac < 256; ++mac) {
        const auto x = KeyCodeMap::xKeyCode(mac);
        if (!x) continue;
        ++mapped;
        SCOPED_TRACE(mac);
        EXPECT_TRUE(xKeys.insert(*x).second);
        EXPECT_EQ(KeyCodeMap::macKeyCode(*x), mac);
    }
    EXPECT_EQ(mapped, 110);
    // Every function key and every modifier key but Fn has a position.
    for (std::uint16_t mac = 0; mac < 256; ++mac) {
        if (kestrin::KeyNames::functionKeyName(mac) || (kestrin::KeyNames::isModifierKey(mac) && mac != 63)) {
            EXPECT_TRUE(KeyCodeMap::xKeyCode(mac)) << mac;
        }
    }
}

TEST(KeyCodeMap, KnownPositions) {
    const struct {
        const char* name;
        std::uint16_t mac;
        std::optional<std::uint8_t> x;
    } cases[] = {
        {"A", 0, 38},
        {"K", 40, 45},
        {"Return", 36, 36},
        {"Escape", 53, 9},
        {"Space", 49, 65},
        {"Delete", 51, 22},
        {"Forward Delete", 117, 119},
        {"Left", 123, 113},
        {"Up", 126, 111},
        {"F1", 122, 67},
        {"F5", 96, 71},
        {"F13", 105, 191},
        {"F20", 90, 198},
        {"keypad Enter", 76, 104},
        {"left Command", 55, 133},
        {"right Option", 61, 108},
        {"Fn", 63, std::nullopt},
        {"JIS Yen", 93, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyCodeMap::xKeyCode(c.mac), c.x);
    }
    EXPECT_EQ(KeyCodeMap::macKeyCode(0), std::nullopt);
    EXPECT_EQ(KeyCodeMap::macKeyCode(255), std::nullopt);
}

TEST(KeyCodeMap, ModifiersAreThePhysicalKeys) {
    EXPECT_EQ(KeyCodeMap::xMask(Mods::control), 4);
    EXPECT_EQ(KeyCodeMap::xMask(Mods::option), 8);
    EXPECT_EQ(KeyCodeMap::xMask(Mods::shift), 1);
    EXPECT_EQ(KeyCodeMap::xMask(Mods::command), 64);
    EXPECT_EQ(KeyCodeMap::xMask({}), 0);
    const Mods all{Mods::control, Mods::option, Mods::shift, Mods::command};
    EXPECT_EQ(KeyCodeMap::modifiersOfMask(KeyCodeMap::xMask(all)), all);
    // Caps Lock (Lock), Num Lock (Mod2) and AltGr (Mod5) are no shortcut modifiers.
    EXPECT_EQ(KeyCodeMap::modifiersOfMask(2 | 16 | 128 | 4), Mods::control);
    EXPECT_EQ(KeyCodeMap::modifiersOf(Qt::MetaModifier | Qt::ShiftModifier | Qt::KeypadModifier),
              (Mods{Mods::command, Mods::shift}));
    EXPECT_EQ(KeyCodeMap::modifiersOf(Qt::ControlModifier | Qt::AltModifier),
              (Mods{Mods::control, Mods::option}));
}

TEST(XkbKeymap, CharactersOfTheUsAndGermanLayouts) {
    const auto us = platform::XkbKeymap::ofLayout("us");
    const auto de = platform::XkbKeymap::ofLayout("de");
    ASSERT_TRUE(us && de) << "xkb-data is missing";
    const auto x = [](std::uint16_t mac) { return *KeyCodeMap::xKeyCode(mac); };
    EXPECT_EQ(us->character(x(0)), "a");
    EXPECT_EQ(us->character(x(16)), "y");
    EXPECT_EQ(de->character(x(16)), "z");  // the German layout swaps Y and Z
    EXPECT_EQ(us->character(x(41)), ";");
    EXPECT_EQ(de->character(x(41)), "ö");
    // Space, Tab, Return and Escape type only white space or control characters.
    for (const std::uint16_t blank : {49, 48, 36, 53})
        EXPECT_EQ(us->character(x(blank)), std::nullopt) << blank;
    // The left Shift key types nothing.
    EXPECT_EQ(us->character(x(56)), std::nullopt);
    EXPECT_FALSE(platform::XkbKeymap::ofLayout("no-such-layout").has_value());
}

TEST(XkbKeymap, KeysByTheirSymbolNames) {
    const auto us = platform::XkbKeymap::ofLayout("us");
    ASSERT_TRUE(us);
    EXPECT_EQ(us->keycodeOf("a"), KeyCodeMap::xKeyCode(0));
    EXPECT_EQ(us->keycodeOf("A"), KeyCodeMap::xKeyCode(0));
    EXPECT_EQ(us->keycodeOf("Left"), KeyCodeMap::xKeyCode(123));
    EXPECT_EQ(us->keycodeOf("Page_Up"), KeyCodeMap::xKeyCode(116));
    EXPECT_EQ(us->keycodeOf("F12"), KeyCodeMap::xKeyCode(111));
    EXPECT_EQ(us->keycodeOf("no such key"), std::nullopt);
    EXPECT_EQ(us->keycodeOf(""), std::nullopt);
}

}  // namespace
