/*
 * Checks the arithmetic that sizes a settings page against the screens, and the conversion of
 * stored text into a settings tab. The cases are plain values in tables, so no window or QML
 * engine is needed.
 */
#include <gtest/gtest.h>

#include "KestrinUI/Settings/SettingsTab.h"
#include "KestrinUI/Settings/TabScrollMath.h"

namespace {

using kestrin::ui::SettingsTab;
using kestrin::ui::TabScrollMath;
namespace SettingsTabs = kestrin::ui::SettingsTabs;

TEST(TabScrollMath, LimitFollowsTheSmallestScreen) {
    const struct {
        const char* name;
        std::vector<double> heights;
        double expect;
    } cases[] = {
        {"one short screen", {500}, 340},
        {"the smaller of two still over the cap", {900, 1200}, 600},
        {"no screen", {}, 600},
    };
    // The smallest height decides and 600 is the ceiling: of 900 and 1200, 900 counts and is still
    // capped, while an empty list gives the ceiling itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TabScrollMath::limitFor(c.heights), c.expect);
    }
}

// The page is compared unpadded, so a page that fits never scrolls, whatever came before it.
TEST(TabScrollMath, OnlyAPageTallerThanTheLimitOverflows) {
    const double limit = 340;
    const struct {
        const char* name;
        double content;
        bool overflows;
        double view;
    } cases[] = {
        {"ten under the limit", limit - 10, false, limit - 10},
        {"exactly the limit", limit, false, limit},
        {"one over", limit + 1, true, limit},
        {"not measured yet", 0, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TabScrollMath::overflows(c.content, limit), c.overflows);
        // The view takes the page's height, held between 1 and the limit: 330 stays 330, 341
        // becomes 340, and an unmeasured 0 becomes 1.
        EXPECT_EQ(TabScrollMath::viewHeight(c.content, limit), c.view);
    }
}

TEST(SettingsTab, RawValuesRoundTripAndOthersGiveNone) {
    EXPECT_EQ(SettingsTabs::fromRaw("general"), SettingsTab::general);
    EXPECT_EQ(SettingsTabs::fromRaw("about"), SettingsTab::about);
    // Matching is exact: a capital letter or a trailing space is enough to give no tab.
    for (const char* raw : {"", "General", "about ", "menubar"}) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(SettingsTabs::fromRaw(raw), std::nullopt);
    }
    EXPECT_STREQ(SettingsTabs::storageKey, "settings.tab");
}

}  // namespace
