/*
 * Holds version parsing and the minimum-system comparison to tables of cases. The first test turns
 * odd text into three numbers. The second gives one minimum and one system both to
 * porvalis::isTooOld and to a card built from the same row, and wants the same answer from each.
 */
#include "PorvalisCore/Catalog/SystemVersion.h"

#include <gtest/gtest.h>

#include "PorvalisCore/tests/CardFixtures.h"

using porvalis::SystemVersion;

TEST(SystemVersion, ParsesUpToThreeNumbers) {
    // Empty parts are dropped, so "26..4" gives {26, 4, 0}, while a part that is no number keeps
    // its place as 0, so "12abc.1" gives {0, 1, 0}.
    const struct {
        const char* text;
        SystemVersion expect;
    } cases[] = {
        {"26.0", {26, 0, 0}},   {"26", {26, 0, 0}},       {"26.1", {26, 1, 0}},
        {"26.0.1", {26, 0, 1}}, {"26.0.1.9", {26, 0, 1}}, {"26..4", {26, 4, 0}},
        {".5", {5, 0, 0}},      {"+27.0", {27, 0, 0}},    {"+7.1", {7, 1, 0}},
        {"-3", {-3, 0, 0}},     {"+-3", {0, 0, 0}},       {"26.-2.9", {26, -2, 9}},
        {"12abc.1", {0, 1, 0}}, {"26.x", {26, 0, 0}},     {"26.99999999999999999999", {26, 0, 0}},
        {"", {0, 0, 0}},        {"x", {0, 0, 0}},         {"word", {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SystemVersion::parse(c.text), c.expect);
    }
}

// The card and the Installer ask the same question, so an app that shows Install on 26.0.0
// never fails as too old there, and "+27.0" keeps both from offering it on 26.
TEST(SystemVersion, TooOldComparesMajorMinorAndPatch) {
    // The first number that differs decides: "26.0.1" is met by 26.1.0 although that patch is
    // lower.
    const struct {
        const char* minimum;
        SystemVersion system;
        bool expect;
    } cases[] = {
        {"26", {26, 0, 0}, false},     {"26", {25, 9, 9}, true},      {"26.0.1", {26, 0, 0}, true},
        {"26.0.1", {26, 0, 1}, false}, {"26.0.1", {26, 1, 0}, false}, {"26..4", {26, 3, 9}, true},
        {"26..4", {26, 4, 0}, false},  {"+27.0", {26, 9, 0}, true},   {"+27.0", {27, 0, 0}, false},
        {"x", {0, 0, 0}, false},       {"x", {-1, 0, 0}, true},       {"", {0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.minimum) + " on " + std::to_string(c.system.major) + "." +
                     std::to_string(c.system.minor) + "." + std::to_string(c.system.patch));
        auto row = cards::row();
        row.minimumOS = c.minimum;
        EXPECT_EQ(porvalis::isTooOld(row, c.system), c.expect);
        auto card = cards::card(row);
        card.os = c.system;
        EXPECT_EQ(card.needsNewerMacOS(), c.expect);
    }
}
