/*
 * Runs DetailRules over small tables of cases and compares each result with the value expected.
 * The cards are built in memory by card(), and a case then sets the fields it is about, such as
 * points, openOnly or refused. The paths are plain values: no test here creates a file or a model.
 * Each loop puts its case into a SCOPED_TRACE and checks with EXPECT, so a failure tells which
 * case it was and the remaining cases still run.
 */
#include "Porvalis/Detail/DetailRules.h"

#include <gtest/gtest.h>

#include "tests/support/CatalogRows.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;

// The copy that the cases below treat as the app's own. Its url is also the expected answer of the
// first reveal case, so both follow when the path changes.
const InstalledCopy installed{"/Applications/Tally.app", "1.0", "1"};

// Builds a card for tally from a catalog row, with no copy and no failure unless given. What the
// constructor does not take here, such as points or a refused copy, the tests set on the returned
// card.
CardInput card(std::optional<InstalledCopy> copy = {}, std::optional<Failure> failure = {}) {
    return CardInput(support::catalogRow("com.quellmark.kestrin.tally", "Tally", "tally"), std::move(copy),
                     std::nullopt, std::nullopt, false, std::move(failure),
                     platform::SystemVersion{26, 0, 0});
}

// A What's New block with its placement alone set, as the sections depend on where the block goes
// and not on its entries.
WhatsNew block(WhatsNew::Placement placement) {
    WhatsNew made;
    made.placement = placement;
    return made;
}

// Fields left out of an expected value stay false, so each case also states which sections must be
// absent. One point turns on whatItDoes, two images turn on shots, and the block's placement
// chooses between whatsNewAbove and whatsNewBelow. An open-only card loses manage although a copy
// is installed.
TEST(DetailRules, SectionsFollowTheCardAndWhatItHas) {
    auto withPoints = card(installed);
    withPoints.row.points = {"One"};
    auto openOnly = card(installed);
    openOnly.openOnly = true;
    auto refused = card();
    refused.refused = CardInput::Refused{"/Users/me/Applications/Tally.app", "your Applications folder",
                                         CardInput::Refused::Why::changed, true, true};
    // Copied after the refusal is set, so the two cards differ in `removing` alone and the lost
    // manage section can come from nothing else.
    auto refusedMoving = refused;
    refusedMoving.removing = true;
    const struct {
        const char* name;
        CardInput card;
        std::optional<WhatsNew> whatsNew;
        std::int64_t images;
        DetailRules::Sections expected;
    } cases[] = {
        {"not installed: the main control alone, nothing else", card(), std::nullopt, 0, {}},
        {"installed and managed, news above",
         withPoints,
         block(WhatsNew::Placement::aboveWhatItDoes),
         2,
         {.manage = true, .whatsNewAbove = true, .whatItDoes = true, .shots = true}},
        {"open-only: no removal or reveal, news below",
         openOnly,
         block(WhatsNew::Placement::belowScreenshots),
         0,
         {.whatsNewBelow = true}},
        {"a refused copy: removal and reveal for it, as on its card",
         refused,
         std::nullopt,
         0,
         {.manage = true}},
        {"a refused copy on its way to the Trash: nothing more to do with it",
         refusedMoving,
         std::nullopt,
         0,
         {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(DetailRules::sections(each.card, each.whatsNew, each.images), each.expected);
    }
}

// A path comes back in two cases: the Trash refused a copy that is still installed, which gives
// that copy's url, or a name was taken, which gives the item in the way. The same Trash failure
// without a copy gives nothing, as there is no item left to show.
TEST(DetailRules, FailureRevealNamesTheOneItemToShow) {
    const fs::path inTheWay = "/Users/me/Applications/Tally.app";
    auto refused = card();
    refused.refused =
        CardInput::Refused{inTheWay, "your Applications folder", CardInput::Refused::Why::changed};
    const struct {
        const char* name;
        CardInput card;
        std::optional<fs::path> expected;
    } cases[] = {
        {"trash refused, still installed", card(installed, Failure::remove(Remover::Failure::trashRefused())),
         installed.url},
        {"trash refused, no copy left", card(std::nullopt, Failure::remove(Remover::Failure::trashRefused())),
         std::nullopt},
        {"removal failed otherwise", card(installed, Failure::remove(Remover::Failure::didNotQuit())),
         std::nullopt},
        {"name taken, nothing installed",
         card(std::nullopt, Failure::install(InstallFailure::nameTaken(inTheWay))), inTheWay},
        {"another install failure", card(std::nullopt, Failure::install(InstallFailure::offline())),
         std::nullopt},
        {"an update failure", card(installed, Failure::update()), std::nullopt},
        {"no failure", card(installed), std::nullopt},
        {"a refused copy: the page's own Show in Folder shows it", refused, std::nullopt},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(DetailRules::failureReveal(each.card), each.expected);
    }
}

// The new index is shot plus delta, held between 0 and count - 1. From 5 in a list shrunk to 2, a
// step right would reach 6 and comes back to 1. With a count of 0 the lower bound wins over -1, so
// the index stays 0.
TEST(DetailRules, StepStopsAtTheEndsAndNeverWraps) {
    const struct {
        const char* name;
        std::optional<std::int64_t> shot;
        std::int64_t delta;
        std::int64_t count;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {"right moves on", 0, 1, 3, 1},
        {"right stops at the last", 2, 1, 3, 2},
        {"left moves back", 2, -1, 3, 1},
        {"left stops at the first", 0, -1, 3, 0},
        {"right without images keeps the index", 0, 1, 0, 0},
        {"left without images stays at the first", 0, -1, 0, 0},
        {"right from beyond a shrunk list comes back to the last", 5, 1, 2, 1},
        {"no viewer: ignored", std::nullopt, 1, 3, std::nullopt},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(DetailRules::step(each.shot, each.delta, each.count), each.expected);
    }
}

// The pair at 584 and 583.5 pins the narrowest width that still takes two columns. With two
// columns the first gets the half rounded up: 5 points give 3 and 2. A single point still gives
// two columns, the second one empty.
TEST(DetailRules, PointColumnsPutTheOddPointFirstWhenTwoFit) {
    const struct {
        std::int64_t count;
        double width;
        std::vector<std::int64_t> expected;
    } cases[] = {
        {5, 704, {3, 2}}, {5, 584, {3, 2}}, {5, 583.5, {5}}, {4, 704, {2, 2}}, {1, 704, {1, 0}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.count << " points at " << each.width);
        EXPECT_EQ(DetailRules::pointColumns(each.count, each.width), each.expected);
    }
}

TEST(DetailRules, AFactShrinksToFitOneLineButNoFurtherThanItsShare) {
    const struct {
        const char* name;
        double oneLine;
        double width;
        double expected;
    } cases[] = {
        {"fits: full size", 80, 100, 20},
        {"exactly fits: full size", 100, 100, 20},
        {"a little too wide: shrinks in proportion", 200, 180, 18},
        {"at the limit", 200, 170, 17},
        {"far too wide: stops at its share and wraps", 400, 100, 17},
        {"no room yet: its share", 100, 0, 17},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_DOUBLE_EQ(DetailRules::factPixelSize(20, each.oneLine, each.width), each.expected);
    }
}

// The installed copy is taken out of the list wherever it is found; without an installed copy the
// list comes back whole.
TEST(DetailRules, OtherCopiesLeaveOutTheInstalledOne) {
    const InstalledCopy downloads{"/Users/me/Downloads/Tally.app", "0.9", "1"};
    EXPECT_EQ(DetailRules::otherCopies({installed, downloads}, installed), std::vector{downloads});
    EXPECT_EQ(DetailRules::otherCopies({downloads}, std::nullopt), std::vector{downloads});
}

}  // namespace
}  // namespace porvalis
