/*
 * Checks when a requested item may be shown, the sizes worked out around a notch, a rule with two
 * conditions and a process id as text. The pace tests pass each time in by hand, so none of them
 * sleeps. A request either returns the item to show now or keeps it pending, and due hands the
 * pending one out once the window has passed.
 */
#include <gtest/gtest.h>

#include "KestrinKit/Notch/NotchClaim.h"
#include "KestrinKit/Notch/NotchLayout.h"
#include "KestrinKit/Notch/NotchPace.h"
#include "KestrinKit/Notch/NotchRule.h"

using kestrin::NotchLayout;
using kestrin::NotchPace;
using kestrin::Size;

namespace {

NotchPace::Clock::time_point at(double seconds) {
    return NotchPace::Clock::time_point{} +
           std::chrono::duration_cast<NotchPace::Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

TEST(NotchPace, LatestRequestWaitsOutTheWindow) {
    NotchPace pace;
    EXPECT_EQ(pace.request(1, at(0)), 1);
    EXPECT_EQ(pace.request(2, at(0.4)), std::nullopt);
    EXPECT_EQ(pace.pending(), 2);
    // The newer request replaces the pending 2 but does not restart the wait: the window runs from
    // the showing at 0, so the next check stays at 1.0.
    EXPECT_EQ(pace.request(3, at(0.6)), std::nullopt);
    EXPECT_EQ(pace.pending(), 3);
    EXPECT_EQ(pace.nextCheck(), at(1.0));
    EXPECT_EQ(pace.due(at(0.9)), std::nullopt);
    EXPECT_EQ(pace.due(at(1.0)), 3);
    EXPECT_EQ(pace.at(), at(1.0));
    EXPECT_EQ(pace.pending(), std::nullopt);
    EXPECT_EQ(pace.nextCheck(), std::nullopt);
}

TEST(NotchPace, AskingForTheShownItemDropsThePending) {
    NotchPace pace;
    pace.request(1, at(0));
    pace.request(2, at(0.5));
    // Item 1 is already on show, so there is nothing new to return, and the waiting 2 is thrown
    // away.
    EXPECT_EQ(pace.request(1, at(0.6)), std::nullopt);
    EXPECT_EQ(pace.pending(), std::nullopt);
    EXPECT_EQ(pace.due(at(2)), std::nullopt);
    EXPECT_EQ(pace.shown(), 1);
}

TEST(NotchPace, ARequestAWindowLaterShowsAtOnce) {
    NotchPace pace;
    pace.request(1, at(0));
    EXPECT_EQ(pace.request(2, at(1.0)), 2);
    pace.reset();
    EXPECT_EQ(pace.shown(), std::nullopt);
    // Only 0.2 seconds after item 2, yet shown at once, because reset forgets the last showing as
    // well as the item.
    EXPECT_EQ(pace.request(3, at(1.2)), 3);
}

TEST(NotchLayout, SizesFromTheNotch) {
    NotchLayout layout{{200, 32}};
    // The extra width goes on both sides: 200 + 2 x 10 = 220.
    EXPECT_EQ(layout.widened(10), (Size{220, 32}));
    EXPECT_EQ(layout.expanded(true), (Size{420, 62}));
    EXPECT_EQ(layout.expanded(false), (Size{356, 62}));
    EXPECT_EQ(layout.listSize(3), (Size{400, 160}));
    layout.notch = {150, 32};
    EXPECT_EQ(layout.listSize(0), (Size{380, 100}));

    EXPECT_EQ(NotchLayout::barHeight(24), 40);
    EXPECT_EQ(NotchLayout::barHeight(30.2), 45);
    EXPECT_EQ(NotchLayout::barHeight(37), 48);
}

TEST(NotchRule, BothConditionsMustHold) {
    EXPECT_TRUE(kestrin::NotchRule::allows(true, true));
    EXPECT_FALSE(kestrin::NotchRule::allows(true, false));
    EXPECT_FALSE(kestrin::NotchRule::allows(false, true));
}

TEST(NotchClaim, SenderIsThePlainProcessId) {
    EXPECT_EQ(kestrin::NotchClaim::sender(4021), "4021");
    EXPECT_EQ(kestrin::NotchClaim::sender(-1), "-1");
}
