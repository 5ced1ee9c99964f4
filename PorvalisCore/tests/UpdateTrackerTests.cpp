/*
 * These tests drive a tracker that folds the events of one update session into a status to show, a
 * count of received bytes and at most one ending. The fold helper builds a tracker for either a
 * check or an install, applies the events in order and hands back the result, which table-driven
 * tests compare with what each sequence should leave behind. Order matters throughout: the first
 * ending is final, and later events may not change the tracker. Two tests apply events by hand,
 * because they look at the state between events or at a tracker that has already ended.
 */
#include "PorvalisCore/Updates/UpdateTracker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using porvalis::UpdateEvent;
using porvalis::UpdateStatus;
using porvalis::UpdateTracker;
using Ending = UpdateTracker::Ending;

constexpr bool check = false;
constexpr bool install = true;

// Applies the events strictly in the given order and returns the tracker by value, so a test can
// read several of its results or go on feeding it.
UpdateTracker fold(bool installing, const std::vector<UpdateEvent>& events) {
    UpdateTracker tracker(installing);
    for (const auto& event : events) tracker.apply(event);
    return tracker;
}

// An error is judged by its code and its message together. Code 1001 means no update whatever the
// text says, and 2001 means offline even with an empty text. The word "already" counts in either
// letter case, but only under 4005: under 3000 the same word gives a plain failure. A found event
// ends a check, while an install goes on past it to installed. A dismissal ends an install but
// leaves a check open until the timeout comes.
TEST(UpdateTracker, FoldsEachSessionIntoItsEnding) {
    const struct {
        const char* name;
        bool installing;
        std::vector<UpdateEvent> events;
        // An empty value means that the session must still be open after its last event.
        std::optional<Ending> ending;
    } cases[] = {
        {"check finds", check, {UpdateEvent::found("2.1")}, Ending::found("2.1")},
        {"check finds nothing", check, {UpdateEvent::notFound()}, Ending::notFound()},
        {"install finds again, then installs",
         install,
         {UpdateEvent::found("2.1"), UpdateEvent::downloadStarted(), UpdateEvent::extracting(),
          UpdateEvent::installing(), UpdateEvent::installed()},
         Ending::installed()},
        {"no-update code, check",
         check,
         {UpdateEvent::error(1001, "You're up to date!")},
         Ending::notFound()},
        {"no-update code, install", install, {UpdateEvent::error(1001, "offline")}, Ending::notFound()},
        {"network code, empty message", check, {UpdateEvent::error(2001, "")}, Ending::offline()},
        {"a timed-out transfer is slow, not offline",
         check,
         {UpdateEvent::error(UpdateTracker::slowCode, "The request timed out.")},
         Ending::slow()},
        {"installer says already",
         install,
         {UpdateEvent::error(4005, "An update is ALREADY in progress")},
         Ending::alreadyUpdating()},
        {"installer error otherwise",
         install,
         {UpdateEvent::error(4005, "Installation failed")},
         Ending::failed()},
        {"already under another code",
         install,
         {UpdateEvent::error(3000, "already running")},
         Ending::failed()},
        {"message mentions the Internet",
         check,
         {UpdateEvent::error(-1009, "The Internet connection appears to be lost")},
         Ending::offline()},
        {"message says offline", install, {UpdateEvent::error(4005, "You are Offline")}, Ending::offline()},
        {"first error wins over the repeated one",
         check,
         {UpdateEvent::error(2001, "no network"), UpdateEvent::error(4005, "failed")},
         Ending::offline()},
        {"dismissed check waits for its watchdog", check, {UpdateEvent::dismissed()}, std::nullopt},
        {"dismissed check, then timed out: slow, not offline",
         check,
         {UpdateEvent::dismissed(), UpdateEvent::timedOut()},
         Ending::slow()},
        {"dismissed install without error", install, {UpdateEvent::dismissed()}, Ending::failed()},
        {"dismissed install after an error",
         install,
         {UpdateEvent::error(4005, "already being updated"), UpdateEvent::dismissed()},
         Ending::alreadyUpdating()},
        {"timed-out install",
         install,
         {UpdateEvent::downloadStarted(), UpdateEvent::timedOut()},
         Ending::failed()},
        {"nothing after the ending counts",
         check,
         {UpdateEvent::notFound(), UpdateEvent::found("3.0"), UpdateEvent::error(2001, "")},
         Ending::notFound()},
        {"installed after a failure changes nothing",
         install,
         {UpdateEvent::error(4005, "broken"), UpdateEvent::installed()},
         Ending::failed()},
    };
    for (const auto& c : cases) {
        // Puts the row's name into a failure message, since every row fails at the same line
        // below.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fold(c.installing, c.events).ending(), c.ending);
    }
}

// Bytes are counted from the first piece, even before the length is known: 250, then a length of
// 1000, then 250 more gives 500/1000 = 0.5. The fraction stops at 1.0 although the count runs on,
// as with 160 bytes of an announced 100. A length of zero yields no status at all, so nothing is
// divided by it.
TEST(UpdateTracker, DownloadProgressCountsEveryPiece) {
    const struct {
        const char* name;
        std::vector<UpdateEvent> events;
        // Empty when no event of the row gives the card anything to show, as with bytes whose
        // total is unknown.
        std::optional<UpdateStatus> status;
        std::uint64_t received;
    } cases[] = {
        {"bytes before any length only count", {UpdateEvent::received(300)}, std::nullopt, 300},
        {"earlier bytes join the fraction",
         {UpdateEvent::received(250), UpdateEvent::expectedLength(1000), UpdateEvent::received(250)},
         UpdateStatus::downloading(0.5),
         500},
        {"capped at one",
         {UpdateEvent::expectedLength(100), UpdateEvent::received(80), UpdateEvent::received(80)},
         UpdateStatus::downloading(1.0),
         160},
        {"zero length computes no fraction",
         {UpdateEvent::expectedLength(0), UpdateEvent::received(10)},
         std::nullopt,
         10},
        {"last length wins",
         {UpdateEvent::expectedLength(10), UpdateEvent::expectedLength(400), UpdateEvent::received(100)},
         UpdateStatus::downloading(0.25),
         100},
        {"a restart goes back to zero without resetting the counts",
         {UpdateEvent::expectedLength(100), UpdateEvent::received(50), UpdateEvent::downloadStarted()},
         UpdateStatus::downloading(0.0),
         50},
        {"extracting shows installing",
         {UpdateEvent::downloadStarted(), UpdateEvent::extracting()},
         UpdateStatus::installing(),
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tracker = fold(install, c.events);
        EXPECT_EQ(tracker.status(), c.status);
        EXPECT_EQ(tracker.received(), c.received);
        // Progress alone, even a full download or the start of extraction, must not end the
        // session.
        EXPECT_EQ(tracker.ending(), std::nullopt);
    }
}

// The framework hands over a download in pieces of a few kilobytes; the card hears of it only in
// hundredths, as it does of an install's download.
TEST(UpdateTracker, ProgressMovesInHundredthsWhateverThePieces) {
    UpdateTracker tracker(install);
    // Gives the tracker a status of 0.0 before the loop, so the first comparison has a value to
    // start from.
    tracker.apply(UpdateEvent::downloadStarted());
    // 8 << 20 is 8,388,608 bytes. Pieces of 16 << 10, or 16,384 bytes, fill that in exactly 512
    // rounds.
    tracker.apply(UpdateEvent::expectedLength(8 << 20));
    std::vector<UpdateStatus> shown;
    for (int piece = 0; piece < 512; ++piece) {
        const auto before = tracker.status();
        tracker.apply(UpdateEvent::received(16 << 10));
        // Records a status only when it differs from the one before the piece, so the list holds
        // the visible steps rather than the pieces.
        if (tracker.status() != before) shown.push_back(*tracker.status());
    }
    // The byte count stays exact although the status moves in coarse steps; rounding may touch
    // only what is shown.
    EXPECT_EQ(tracker.received(), 8u << 20);
    // Each step takes six pieces of 1/512: 85 steps.
    EXPECT_LE(shown.size(), 101u);
    // The lower bound guards against progress that sticks or jumps. The upper one allows the 101
    // values from 0.00 to 1.00, far below the 512 pieces.
    EXPECT_GE(shown.size(), 80u);
}

// The session ends as offline with 10 of 100 bytes received. The events that follow would each
// move an open tracker: 90 more bytes would complete the download, and a length of 5 would change
// the fraction.
TEST(UpdateTracker, EndedTrackerIgnoresEverything) {
    auto tracker = fold(
        install, {UpdateEvent::expectedLength(100), UpdateEvent::received(10), UpdateEvent::error(2001, "")});
    // A full copy, so that the comparison below covers whatever the tracker's equality covers and
    // not just the ending.
    const auto ended = tracker;
    for (const auto& event : {UpdateEvent::installed(), UpdateEvent::received(90), UpdateEvent::installing(),
                              UpdateEvent::expectedLength(5), UpdateEvent::error(4005, "already")}) {
        tracker.apply(event);
    }
    EXPECT_EQ(tracker, ended);
    // The last progress, 10/100, survives the ending; the error does not clear the status.
    EXPECT_EQ(tracker.status(), UpdateStatus::downloading(0.1));
}

// The installing flag alone sets both values: a check gives up after one minute and turns down an
// update it finds, while an install waits ten minutes and accepts it.
TEST(UpdateTracker, InstallSessionsWaitLongerAndInstall) {
    EXPECT_EQ(UpdateTracker(check).watchdog(), std::chrono::seconds(60));
    EXPECT_EQ(UpdateTracker(install).watchdog(), std::chrono::seconds(600));
    EXPECT_EQ(UpdateTracker(check).choice(), UpdateTracker::Choice::dismiss);
    EXPECT_EQ(UpdateTracker(install).choice(), UpdateTracker::Choice::install);
}

}  // namespace
