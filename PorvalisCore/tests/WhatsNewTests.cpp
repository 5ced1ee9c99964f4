/*
 * These tests pin down which release notes an app's page shows, and how. WhatsNew::make takes a
 * catalog row, the state of the installed copy and a possible update status, and returns either
 * nothing or a block with one card, a history and a placement. The fixture supplies a row with
 * three releases, a fixed moment and a fixed calendar, so that ages such as "Yesterday" come out
 * the same on any day and machine. The tests at the end need no fixture: they cover version
 * comparison, the notes and headline for the hub's own version, and the chip labels.
 */
#include "PorvalisCore/Releases/WhatsNew.h"

#include <gtest/gtest.h>

#include <memory>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include "tests/support/CatalogRows.h"
#include "tests/support/ScopedEnv.h"

using porvalis::PorvalisCatalog;
using porvalis::UpdateStatus;
using porvalis::WhatsNew;
using Chip = WhatsNew::Chip;
using namespace std::chrono;

namespace {

// GoogleTest builds a new fixture object for each test, so a test may change its copy of the row
// without affecting the others.
class WhatsNewFixture : public ::testing::Test {
protected:
    WhatsNewFixture() {
        // ICU calls do nothing when handed a status that already holds an error, so it has to
        // start at zero.
        UErrorCode status = U_ZERO_ERROR;
        // The calendar adopts the time zone pointer and deletes it itself, so nothing here frees
        // it. Naming the zone and locale keeps day boundaries independent of the machine.
        calendar = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::createTimeZone("Europe/Berlin"),
                                                            icu::Locale("en_US"), status);
        // An EXPECT, because GoogleTest's ASSERT macros return from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(U_SUCCESS(status));
    }

    // Three releases, newest first; 1.3 came out yesterday.
    static PorvalisCatalog::Row row(bool download = true) {
        auto result = support::catalogRow("com.quellmark.kestrin.notes", "Notes Tool", "notes", "1.3", 13);
        // With false the download stays as catalogRow left it; the tests use that row for an app
        // that is coming soon or withdrawn.
        if (download) {
            result.download = PorvalisCatalog::Download{.url = result.url,
                                                        .kind = PorvalisCatalog::Download::Kind::dmg,
                                                        .bytes = 1,
                                                        .sha256 = std::string(64, 'a')};
        }
        // Each date exercises a different form of age against the fixed day, June 15, 2024: one
        // day back, fourteen days back, and a day in an earlier year. Tests rely on the order, by
        // index and by cutting the list after its first entry.
        result.releases = {
            {.version = "1.3", .build = 13, .date = "2024-06-14", .notes = {"Faster search."}},
            {.version = "1.2", .build = 12, .date = "2024-06-01", .notes = {"Dark mode.", "Fixes."}},
            {.version = "1.1", .build = 11, .date = "2023-02-01", .notes = {"First release."}},
        };
        return result;
    }

    // Fills in the fixed moment and calendar, leaving each test to state only the row and the
    // state of the app.
    std::optional<WhatsNew> make(const PorvalisCatalog::Row& row, bool installed,
                                 const std::optional<std::string>& installedVersion,
                                 const std::optional<UpdateStatus>& update) const {
        return WhatsNew::make(row, installed, installedVersion, update, now, *calendar);
    }

    // A member rather than a local of the constructor, so that it lasts as long as the test that
    // depends on it.
    support::ScopedEnv env{{"LC_ALL", "C"}};
    std::unique_ptr<icu::Calendar> calendar;
    // 09:00 UTC is 11:00 in Berlin in June, well away from midnight, so both clocks agree on the
    // day.
    const system_clock::time_point now = sys_days{2024y / June / 15} + hours{9};
};

}  // namespace

// Each call breaks one condition. The version that decides the card must be among the releases:
// the pending one if there is an update, otherwise the installed one, otherwise the row's own.
TEST_F(WhatsNewFixture, NothingToShow) {
    EXPECT_FALSE(make(row(false), false, std::nullopt, std::nullopt)) << "coming soon";
    auto bare = row();
    bare.releases.clear();
    EXPECT_FALSE(make(bare, true, "1.3", std::nullopt)) << "no releases";
    // 1.0 is older than every listed release, so there are no notes for it and no other release
    // stands in. A newer unlisted version behaves differently, as CardFollowsTheInstalledCopy
    // shows.
    EXPECT_FALSE(make(row(), true, "1.0", std::nullopt)) << "installed version not listed";
    EXPECT_FALSE(make(row(), true, "1.2", UpdateStatus::available("1.4"))) << "update not listed";
    auto unlisted = row();
    unlisted.version = "1.4";
    EXPECT_FALSE(make(unlisted, false, std::nullopt, std::nullopt)) << "row version not listed";
}

// A pending update puts the new version on the card, while the history still marks 1.2 as
// installed and the foot names it.
TEST_F(WhatsNewFixture, PendingUpdateOfAnOlderInstalledVersion) {
    const auto block = make(row(), true, "1.2", UpdateStatus::available("1.3"));
    ASSERT_TRUE(block);
    // The parentheses around the entry are needed: the preprocessor would otherwise split the
    // macro's arguments at the commas inside the braces.
    EXPECT_EQ(block->card, (WhatsNew::Entry{"1.3",
                                            Chip::readyToInstall,
                                            "Yesterday",
                                            {"Faster search."},
                                            false,
                                            "Version 1.3, ready to install, June 14, 2024"}));
    // An ASSERT, since the lines below index into the history and must not run if it is shorter.
    ASSERT_EQ(block->history.size(), 3u);
    EXPECT_EQ(block->history[0].chip, Chip::readyToInstall);
    // The history entry of the pending version carries the update mark.
    EXPECT_TRUE(block->history[0].showsUpdate);
    // June 1 to June 15 is fourteen days, hence "2 weeks ago". The spoken text gives the full date
    // instead of the age.
    EXPECT_EQ(block->history[1], (WhatsNew::Entry{"1.2",
                                                  Chip::installed,
                                                  "2 weeks ago",
                                                  {"Dark mode.", "Fixes."},
                                                  false,
                                                  "Version 1.2, installed, June 1, 2024"}));
    // Neither installed nor pending, so there is no chip, and the spoken text leaves out that part
    // rather than keeping an empty one between commas.
    EXPECT_EQ(
        block->history[2],
        (WhatsNew::Entry{
            "1.1", std::nullopt, "Feb 1, 2023", {"First release."}, false, "Version 1.1, February 1, 2023"}));
    EXPECT_EQ(block->foot, "You have 1.2.");
    EXPECT_EQ(block->placement, WhatsNew::Placement::aboveWhatItDoes);
    EXPECT_TRUE(block->hasHistory());
    EXPECT_FALSE(block->olderOnWebsite);
}

TEST_F(WhatsNewFixture, CardFollowsTheInstalledCopy) {
    const struct {
        const char* name;
        bool installed;
        std::optional<std::string> installedVersion;
        const char* card;
        // Empty when the card's release is not known to be the installed one. With 1.4 installed
        // the card falls back to the catalog's 1.3, which must not be marked as installed.
        std::optional<Chip> installedChipAt;  // of the history entry of the card
    } cases[] = {
        {"newest installed", true, "1.3", "1.3", Chip::installed},
        {"older installed, nothing pending", true, "1.2", "1.2", Chip::installed},
        {"newer build than the catalog", true, "1.4", "1.3", std::nullopt},
        {"installed without a version", true, std::nullopt, "1.3", std::nullopt},
        {"not installed", false, std::nullopt, "1.3", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto block = make(row(), c.installed, c.installedVersion, std::nullopt);
        ASSERT_TRUE(block);
        EXPECT_EQ(block->card.version, c.card);
        // Without a pending update the card itself has no chip, even for the installed version;
        // the chip appears only in the history.
        EXPECT_EQ(block->card.chip, std::nullopt);
        EXPECT_FALSE(block->card.showsUpdate);
        EXPECT_EQ(block->foot, std::nullopt);
        for (const auto& entry : block->history) {
            EXPECT_FALSE(entry.showsUpdate);
            if (entry.version == c.card) {
                EXPECT_EQ(entry.chip, c.installedChipAt);
            }
        }
        // Placement depends on whether the app is installed, not on whether its version is known.
        EXPECT_EQ(block->placement,
                  c.installed ? WhatsNew::Placement::aboveWhatItDoes : WhatsNew::Placement::belowScreenshots);
    }
}

// Only an available update counts as pending. Once it is downloading or installing, the whole
// block must equal the one made with no update status, so the card stays at 1.2.
TEST_F(WhatsNewFixture, UpdateInProgressIsNotPending) {
    const auto idle = make(row(), true, "1.2", std::nullopt);
    for (const auto& update : {UpdateStatus::downloading(0.5), UpdateStatus::installing()}) {
        EXPECT_EQ(make(row(), true, "1.2", update), idle);
    }
}

// The same row without a download gives no block when the app is not installed; being installed is
// what makes the difference. The row's olderReleases flag passes through to the block.
TEST_F(WhatsNewFixture, InstalledWithoutDownloadStillHasABlock) {
    auto withdrawn = row(false);
    withdrawn.olderReleases = true;
    const auto block = make(withdrawn, true, "1.3", std::nullopt);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->card.version, "1.3");
    EXPECT_TRUE(block->olderOnWebsite);
}

TEST_F(WhatsNewFixture, SingleReleaseHasNoHistoryToggle) {
    auto single = row();
    // Keeps the first entry, 1.3, which is also the row's version, so the card can still be made.
    single.releases.resize(1);
    const auto block = make(single, false, std::nullopt, std::nullopt);
    ASSERT_TRUE(block);
    EXPECT_FALSE(block->hasHistory());
}

// A date that cannot be parsed costs only the age, which becomes empty; the spoken text repeats
// the raw date, and the entry stays.
TEST_F(WhatsNewFixture, UnreadableDateKeepsTheEntry) {
    auto odd = row();
    odd.releases[0].date = "soon";
    const auto block = make(odd, false, std::nullopt, std::nullopt);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->card.age, "");
    EXPECT_EQ(block->card.spoken, "Version 1.3, soon");
}

TEST(WhatsNewVersions, IsHigherComparesNumberByNumber) {
    const struct {
        const char* a;
        const char* b;
        bool higher;
    } cases[] = {
        {"1.10", "1.9", true}, {"1.9", "1.10", false}, {"2", "2.0.0", false}, {"2.0.0", "2", false},
        {"2.0.1", "2", true},  {"1.2", "1.2", false},  {"", "0", false},      {"1..2", "1.1", true},
        {"1.x", "1.0", false}, {"1.+3", "1.2", true},  {"1.-1", "1", false},  {"", "1.3", false},
        {"1.3", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(WhatsNew::isHigher(c.a, c.b), c.higher);
    }
}

TEST(WhatsNewHub, NotesAndHeadlineOfTheRunningVersion) {
    support::ScopedEnv env{{"LC_ALL", "C"}};
    const PorvalisCatalog::Hub hub{
        .version = "2.1",
        .build = 21,
        .date = "2024-06-01",
        .releases = {
            {.version = "2.1", .build = 21, .date = "2024-06-01", .notes = {"Faster. Also nicer.", "More."}},
            {.version = "2.0", .build = 20, .date = "2024-05-01", .notes = {}},
            {.version = "1.9", .build = 19, .date = "2024-04-01", .notes = {"Version 1.2 support is here"}},
            {.version = "1.8", .build = 18, .date = "2024-03-01", .notes = {"Ready? Go"}},
            {.version = "1.7", .build = 17, .date = "2024-03-01", .notes = {"Wow! Really."}},
            {.version = "1.6", .build = 16, .date = "2024-02-01", .notes = {"Ends here."}},
            {.version = "1.5", .build = 15, .date = "2024-01-01", .notes = {"Line one.\nLine two"}}}};
    EXPECT_EQ(WhatsNew::hubNotes(hub, "2.1"), (std::vector<std::string>{"Faster. Also nicer.", "More."}));
    // A listed release without notes gives an empty list, whereas an unlisted version gives no
    // value. The headline makes no such distinction and is absent in both cases.
    EXPECT_EQ(WhatsNew::hubNotes(hub, "2.0"), std::vector<std::string>{});
    EXPECT_EQ(WhatsNew::hubNotes(hub, "3.0"), std::nullopt);
    EXPECT_EQ(WhatsNew::hubNotes(std::nullopt, "2.1"), std::nullopt);

    // The headline is taken from the first note and may stop at its first sentence. A dot inside a
    // number does not end one, so "Version 1.2 support is here" stays whole, while a line break
    // after the dot does. "Ready? Go" is cut after the question mark, but "Wow! Really." is kept
    // in full.
    const struct {
        const char* version;
        std::optional<std::string> headline;
    } cases[] = {
        {"2.1", "Faster."},   {"2.0", std::nullopt},   {"1.9", "Version 1.2 support is here"},
        {"1.8", "Ready?"},    {"1.7", "Wow! Really."}, {"1.6", "Ends here."},
        {"1.5", "Line one."}, {"0.1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(WhatsNew::hubHeadline(hub, c.version), c.headline);
    }
    EXPECT_EQ(WhatsNew::hubHeadline(std::nullopt, "2.1"), std::nullopt);
}

// The visible labels start with a capital, unlike the same words inside an entry's spoken text.
TEST(WhatsNewChip, Labels) {
    support::ScopedEnv env{{"LC_ALL", "C"}};
    EXPECT_EQ(WhatsNew::label(Chip::readyToInstall), "Ready to install");
    EXPECT_EQ(WhatsNew::label(Chip::installed), "Installed");
}
