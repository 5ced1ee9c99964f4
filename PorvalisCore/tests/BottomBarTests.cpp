/*
 * Checks the line and the button that the bar under the grid shows for a set of cards and a few
 * facts about the session. The helpers build cards in a given state, barFor hands them to
 * GridLogic::bar, and the result is compared as a whole. Most expected lines are built with the
 * same text functions the hub uses, so those cases test which text and numbers are chosen; a few
 * literal sentences pin the English wording itself. Running jobs come first, and the other tests
 * cover what is said when nothing installs.
 */
#include <gtest/gtest.h>

#include <limits>

#include "PorvalisCore/Grid/GridLogic.h"
#include "PorvalisCore/Text/HubCopy.h"
#include "PorvalisCore/tests/CardFixtures.h"

using porvalis::CardInput;
using porvalis::Failure;
using porvalis::InstallFailure;
using porvalis::JobState;
using porvalis::PorvalisCatalog;
using porvalis::UpdateStatus;
namespace GridLogic = porvalis::GridLogic;
namespace Hub = porvalis::Copy::Porvalis;
using GridLogic::Bar;
using GridLogic::BarButton;
using GridLogic::Recent;

namespace {

CardInput job(const std::string& name, JobState state) {
    auto card = cards::card(cards::row(name));
    card.job = std::move(state);
    return card;
}

// The failure goes into the job's state as well as onto the card, so only its second use may move
// it.
CardInput failedWith(const std::string& name, InstallFailure failure) {
    auto card = job(name, JobState::failed(failure));
    card.failure = Failure::install(std::move(failure));
    return card;
}

CardInput update(const std::string& name, UpdateStatus status) {
    auto card = cards::installed(name);
    card.update = std::move(status);
    return card;
}

// The same identifier repeated, matching none of the cards: the cases depend on the batch's length
// alone, and duplicates count.
std::vector<std::string> batchOf(std::size_t count) {
    return std::vector<std::string>(count, "com.quellmark.kestrin.x");
}

// The defaults describe a session in which nothing has happened, so a case names only what
// differs. Designated initializers must follow the order of these fields.
struct Facts {
    std::size_t batch = 0;
    std::optional<Recent> recent = std::nullopt;
    bool installsToHome = false;
    bool hideButton = false;
    bool checkFailed = false;
    bool checkSlow = false;
};

Bar barFor(const std::vector<CardInput>& cards, const Facts& facts = {}) {
    return GridLogic::bar(cards, batchOf(facts.batch), facts.recent, facts.installsToHome, facts.hideButton,
                          facts.checkFailed, facts.checkSlow);
}

// The expected line for the normal install root; with the home root its first sentence is a
// different one.
std::string installAllLine(std::int64_t bytes) {
    return Hub::barApplications() + " " + Hub::barInstallAllSize(kestrin::Formatting::bytes(bytes));
}

}  // namespace

using BottomBar = cards::EnglishTexts;

TEST_F(BottomBar, BatchLineNamesTheJobAtWork) {
    // Three cards are still busy, so with a batch of five the third is at work: 5 - 3 + 1 = 3. The
    // installed card does not count. Brio is named although Ayla comes first, because a download
    // outranks a queued job.
    const std::vector<CardInput> three{job("Ayla", JobState::queued()),
                                       job("Brio", JobState::downloading(0.2)),
                                       job("Cade", JobState::queued()), cards::installed("Done")};
    // Both jobs are active, and the first in card order is named, although the second is further
    // along.
    const std::vector<CardInput> checking{job("Ayla", JobState::verifying()),
                                          job("Brio", JobState::installing())};
    const std::vector<CardInput> installing{job("Ayla", JobState::queued()),
                                            job("Brio", JobState::installing())};
    // With nothing active, the first queued job is named, as waiting.
    const std::vector<CardInput> waiting{job("Ayla", JobState::queued()), job("Brio", JobState::queued())};
    const auto stop = BarButton::stopAll();
    // Without a batch, or with one smaller than the number of busy cards, the busy cards give the
    // total: three of them beside a batch of one read as 1 of 3. Hiding the button does not take
    // away the way to stop.
    const struct {
        const char* name;
        std::vector<CardInput> cards;
        Facts facts;
        Bar expect;
    } cases[] = {
        {"batch of five",
         three,
         {.batch = 5},
         {Hub::barInstallingOf(3, 5, "Brio", Hub::barVerbDownloading()), stop}},
        {"stop survives hideButton",
         three,
         {.batch = 5, .hideButton = true},
         {Hub::barInstallingOf(3, 5, "Brio", Hub::barVerbDownloading()), stop}},
        {"no batch", checking, {}, {Hub::barInstallingOf(1, 2, "Ayla", Hub::barVerbChecking()), stop}},
        {"installing",
         installing,
         {.batch = 2},
         {Hub::barInstallingOf(1, 2, "Brio", Hub::barVerbInstalling()), stop}},
        {"all queued",
         waiting,
         {.batch = 2},
         {Hub::barInstallingOf(1, 2, "Ayla", Hub::barVerbWaiting()), stop}},
        {"single installs beside a smaller batch",
         three,
         {.batch = 1},
         {Hub::barInstallingOf(1, 3, "Brio", Hub::barVerbDownloading()), stop}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(barFor(c.cards, c.facts), c.expect);
    }
    // The literal sentence catches a change in the wording or in the order of the arguments, which
    // the cases above would miss because both sides use the same functions.
    EXPECT_EQ(barFor(three, {.batch = 5}).line, "Installing 3 of 5. Brio is downloading.");
}

TEST_F(BottomBar, LineAndButtonWhenNothingInstalls) {
    // Only Ayla's update is under way, so both numbers in the line are 1, and the button counts
    // only Brio, whose update is still waiting.
    const std::vector<CardInput> updating{update("Ayla", UpdateStatus::downloading(0.3)),
                                          update("Brio", UpdateStatus::available("2"))};
    const std::vector<CardInput> offline{failedWith("Ayla", InstallFailure::offline()),
                                         failedWith("Brio", InstallFailure::offline()),
                                         cards::installed("Cade")};
    // One failure with another cause is enough to turn off the offline wording in the line.
    const std::vector<CardInput> mixed{failedWith("Ayla", InstallFailure::offline()),
                                       failedWith("Brio", InstallFailure::server())};
    const std::vector<CardInput> pending{update("Ayla", UpdateStatus::available("2")),
                                         cards::installed("Brio")};
    const std::vector<CardInput> current{cards::installed("Ayla"), cards::installed("Brio")};
    // Ayla is installed and Brio is not, so the same cards serve both for a menu-bar app that can
    // be opened and for one that has gone again.
    const std::vector<CardInput> menuBarApp{cards::installed("Ayla"), cards::card(cards::row("Brio"))};
    auto tooOld = cards::card(cards::row("Old"));
    // Above the fixtures' system 26.0, so this app cannot be installed: there is no install
    // button, yet "every app is installed" would be wrong too.
    tooOld.row.minimumOS = "30";
    const std::vector<CardInput> nothingToInstall{cards::installed("Ayla"), tooOld};

    // A recent event decides the line, while the button still follows the cards: after a removal,
    // the pending update is offered beside the removal's line. Open is offered only while the
    // menu-bar app's card shows it installed; for Brio, which is absent, the button falls back to
    // installing it.
    const struct {
        const char* name;
        std::vector<CardInput> cards;
        // Hiding the button also changes the line where the two belong together: failures or a
        // pending update without their button leave just the plain applications line.
        Facts facts;
        // A failed check keeps its line when an update is pending, but the button then updates
        // instead of checking again. A cancelled batch with no installs and no failures reads like
        // no batch at all.
        Bar expect;
    } cases[] = {
        {"updating", updating, {}, {Hub::barUpdatingOf("Ayla", 1, 1), BarButton::updateAll(1)}},
        {"retry, offline", offline, {}, {Hub::barDone(0, 2, true), BarButton::tryAgain(2)}},
        {"retry, hidden", offline, {.hideButton = true}, {Hub::barApplications(), std::nullopt}},
        {"retry, mixed causes", mixed, {}, {Hub::barDone(0, 2, false), BarButton::tryAgain(2)}},
        {"a finished batch",
         offline,
         {.recent = Recent::finished(3, {"com.quellmark.kestrin.Ayla", "com.quellmark.kestrin.Brio"}, true)},
         {Hub::barDone(3, 2, true), BarButton::tryAgain(2)}},
        {"a cancelled batch sums nothing up",
         current,
         {.recent = Recent::finished(0, {}, false)},
         {"Every app is installed and up to date.", std::nullopt}},
        {"removed with an update",
         pending,
         {.recent = Recent::removed("Cade")},
         {Hub::barRemoved("Cade"), BarButton::updateAll(1)}},
        {"other copy trashed",
         current,
         {.recent = Recent::otherCopyTrashed("Ayla")},
         {Hub::otherCopyTrashed("Ayla"), std::nullopt}},
        {"menu-bar app runs",
         current,
         {.recent = Recent::menuBar("com.quellmark.kestrin.Ayla", "Ayla")},
         {Hub::barMenuBar("Ayla"), std::nullopt}},
        {"menu-bar app installed",
         menuBarApp,
         {.recent = Recent::menuBarInstalled("com.quellmark.kestrin.Ayla", "Ayla")},
         {Hub::barMenuBarInstalled("Ayla"), BarButton::open("com.quellmark.kestrin.Ayla", "Ayla")}},
        {"menu-bar app gone again",
         menuBarApp,
         {.recent = Recent::menuBarInstalled("com.quellmark.kestrin.Brio", "Brio")},
         {Hub::barMenuBarInstalled("Brio"), BarButton::installAll(1)}},
        {"check failed", current, {.checkFailed = true}, {Hub::barCheckFailed(), BarButton::checkAgain()}},
        {"check failed on a slow server",
         current,
         {.checkFailed = true, .checkSlow = true},
         {Hub::barCheckSlow(), BarButton::checkAgain()}},
        {"updates beat a failed check",
         pending,
         {.checkFailed = true},
         {Hub::barCheckFailed(), BarButton::updateAll(1)}},
        {"all current", current, {}, {"Every app is installed and up to date.", std::nullopt}},
        {"nothing installable, not all installed",
         nothingToInstall,
         {.installsToHome = true},
         {Hub::barHome(), std::nullopt}},
        {"pending update hidden", pending, {.hideButton = true}, {Hub::barApplications(), std::nullopt}},
        {"no cards", {}, {}, {Hub::barApplications(), std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(barFor(c.cards, c.facts), c.expect);
    }
}

// A finished batch counts as not finished only the apps whose cards still show a failure: one the
// rescan after it found installed after all no longer does, and a batch left with nothing to say
// reads as if none had run.
TEST_F(BottomBar, AFinishedBatchCountsTheCardsThatStillShowAFailure) {
    // Three apps installed and two failed, with the batch's flag for offline set. That flag comes
    // from the batch and stays in the line even when no failure is left.
    const auto failedTwo =
        Recent::finished(3, {"com.quellmark.kestrin.Ayla", "com.quellmark.kestrin.Brio"}, true);
    // Nothing installed and one failure, so once that app is found installed both counts are zero
    // and the batch has nothing left to report.
    const auto failedOne = Recent::finished(0, {"com.quellmark.kestrin.Ayla"}, false);
    // The line and the button count differently. The line counts the batch's own failed
    // identifiers whose cards still show a failure, and the button counts the failed cards,
    // whichever batch they came from: in the last case Brio's failure gives 0 in the line and 1 on
    // the button.
    const struct {
        const char* name;
        std::vector<CardInput> cards;
        Recent recent;
        Bar expect;
    } cases[] = {
        {"one of two found installed",
         {failedWith("Ayla", InstallFailure::offline()), cards::installed("Brio"), cards::installed("Cade")},
         failedTwo,
         {Hub::barDone(3, 1, true), BarButton::tryAgain(1)}},
        {"both found installed",
         {cards::installed("Ayla"), cards::installed("Brio"), cards::installed("Cade")},
         failedTwo,
         {Hub::barDone(3, 0, true), std::nullopt}},
        {"the only one found installed",
         {cards::installed("Ayla"), cards::installed("Brio")},
         failedOne,
         {"Every app is installed and up to date.", std::nullopt}},
        {"another app's failure is not the batch's",
         {cards::installed("Ayla"), failedWith("Brio", InstallFailure::server())},
         Recent::finished(2, {"com.quellmark.kestrin.Ayla"}, false),
         {Hub::barDone(2, 0, false), BarButton::tryAgain(1)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(barFor(c.cards, {.recent = c.recent}), c.expect);
    }
}

TEST_F(BottomBar, InstallAllNamesTheRoundedSize) {
    // 7,000,000 + 5,345,678 = 12,345,678, which rounds to 12 million. The installed app's own
    // download size is left out.
    const std::vector<CardInput> two{cards::card(cards::row("Ayla", 7'000'000)),
                                     cards::card(cards::row("Brio", 5'345'678)), cards::installed("Cade")};
    EXPECT_EQ(barFor(two), (Bar{installAllLine(12'000'000), BarButton::installAll(2)}));

    // The sum, 9,999,999, is just under ten million and is expected as it stands, not rounded to a
    // whole million.
    const std::vector<CardInput> small{cards::card(cards::row("Ayla", 9'999'998)),
                                       cards::card(cards::row("Brio", 1))};
    EXPECT_EQ(barFor(small).line, installAllLine(9'999'999));

    EXPECT_EQ(barFor(two, {.installsToHome = true}).line,
              Hub::barHome() + " " + Hub::barInstallAllSize(kestrin::Formatting::bytes(12'000'000)));
    // Without the button the size goes as well, since it describes what the button would download.
    EXPECT_EQ(barFor(two, {.hideButton = true}), (Bar{Hub::barApplications(), std::nullopt}));
}

TEST_F(BottomBar, InstallAllSizeSaturatesInsteadOfOverflowing) {
    constexpr auto cap = PorvalisCatalog::Download::maxBytes;
    // Each size alone is already at the cap, so the sum has to stop there instead of reaching
    // three times that.
    const std::vector<CardInput> huge{cards::card(cards::row("Ayla", cap)),
                                      cards::card(cards::row("Brio", cap)),
                                      cards::card(cards::row("Cade", cap))};
    // Adding half a million before the whole-number division rounds to the nearest million:
    // 12,345,678 becomes 12,845,678, then 12, then 12,000,000.
    const auto rounded = (cap + 500'000) / 1'000'000 * 1'000'000;
    EXPECT_EQ(barFor(huge).line, installAllLine(rounded));

    // Rows built by hand are not held to the decoder's range.
    const std::vector<CardInput> handMade{
        cards::card(cards::row("Ayla", std::numeric_limits<std::int64_t>::max())),
        cards::card(cards::row("Brio", -40'000'000)), cards::card(cards::row("Cade", 20'000'000))};
    // The expected total is the capped one again: the largest integer must not overflow when more
    // is added, and the negative size must not pull the total down.
    EXPECT_EQ(barFor(handMade).line, installAllLine(rounded));
}
