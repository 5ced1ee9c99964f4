/*
 * Checks which notice an empty grid gets for each filter and check state, and the title of each
 * action's button. The expected texts are the real English ones, so the time zone and the
 * formatting locale are set before the first notice is made.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "KestrinKit/Text/Formatting.h"
#include "Porvalis/Banners/EmptyFilterNotice.h"

namespace porvalis {
namespace {

using Action = EmptyFilterNotice::Action;
using Filter = GridLogic::Filter;
using namespace std::chrono;

// The first two rows show that any filter but updates gives the same notice, even with a check
// both running and failed. The zone is set before any formatting because ICU keeps the default
// zone it first finds.
TEST(EmptyFilterNotice, RowsInOrder) {
    // The time of day is local: pin the zone so the expected texts hold on any machine.
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    kestrin::Formatting::setLocale(icu::Locale("en_US"));
    // The check time is deliberately unlike the present time, so the text tells which was used:
    // 2:05 PM comes from checkedAt, 9:30 AM from the fallback to now.
    const system_clock::time_point checked = sys_days{2026y / 3 / 4} + 14h + 5min;
    const system_clock::time_point now = sys_days{2026y / 3 / 4} + 9h + 30min;
    const struct {
        const char* name;
        Filter filter;
        bool checking;
        bool failed;
        std::optional<system_clock::time_point> checkedAt;
        EmptyFilterNotice expect;
        // Last and with a default, so only the slow-server row has to give it.
        bool slow = false;
    } cases[] = {
        {"installed",
         Filter::installed,
         true,
         true,
         checked,
         {"square.grid.2x2", "Nothing installed yet.", "Install 1 app, or all of them at once.",
          Action::showAll}},
        {"all",
         Filter::all,
         false,
         false,
         std::nullopt,
         {"square.grid.2x2", "Nothing installed yet.", "Install 1 app, or all of them at once.",
          Action::showAll}},
        {"checking wins over failed",
         Filter::updates,
         true,
         true,
         checked,
         {"arrow.triangle.2.circlepath", "Checking for updates…", "Porvalis asks each app's own update feed.",
          Action::none}},
        {"failed",
         Filter::updates,
         false,
         true,
         checked,
         {"wifi.slash", "Couldn't check for updates.", "Your computer seems to be offline.",
          Action::checkAgain}},
        {"failed on a slow server",
         Filter::updates,
         false,
         true,
         checked,
         {"wifi.slash", "Couldn't check for updates.",
          "The server is answering too slowly. Try again in a few minutes.", Action::checkAgain},
         true},
        {"up to date",
         Filter::updates,
         false,
         false,
         checked,
         {"checkmark", "Everything is up to date.", "Checked at 2:05\u202fPM.", Action::checkAgain}},
        {"never checked: the present time",
         Filter::updates,
         false,
         false,
         std::nullopt,
         {"checkmark", "Everything is up to date.", "Checked at 9:30\u202fAM.", Action::checkAgain}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EmptyFilterNotice::make(c.filter, c.checking, c.failed, c.checkedAt, now, c.slow),
                  c.expect);
    }
}

TEST(EmptyFilterNotice, ActionTitles) {
    EXPECT_EQ(EmptyFilterNotice::actionTitle(Action::showAll), "Show All");
    EXPECT_EQ(EmptyFilterNotice::actionTitle(Action::checkAgain), "Check Again");
    // An empty title stands for a notice without a button.
    EXPECT_EQ(EmptyFilterNotice::actionTitle(Action::none), "");
}

}  // namespace
}  // namespace porvalis
