/*
 * Feeds hand-built cards to the grid's plain functions and compares what they return: which cards
 * a filter keeps, how many updates are counted, which failed installs may be retried, the texts
 * above the grid, and the arithmetic of columns, rows and keyboard moves. Cards start from shared
 * fixtures and each test changes just the fields that decide its case, so a dropped or kept name
 * points at one condition. Tests that compare texts run in the EnglishTexts fixture, while the
 * others need no language set.
 */
#include "PorvalisCore/Grid/GridLogic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PorvalisCore/Text/HubCopy.h"
#include "PorvalisCore/tests/CardFixtures.h"

using porvalis::CardInput;
using porvalis::Failure;
using porvalis::InstallFailure;
using porvalis::JobState;
using porvalis::UpdateStatus;
namespace GridLogic = porvalis::GridLogic;
namespace Hub = porvalis::Copy::Porvalis;
using GridLogic::Arrow;
using GridLogic::Filter;

namespace {

// Reduces cards to their names, so one comparison checks both which cards were kept and their
// order.
std::vector<std::string> names(const std::vector<CardInput>& cards) {
    std::vector<std::string> result;
    for (const auto& card : cards) result.push_back(card.row.name);
    return result;
}

// Records the same failure in the job and in the card's own failure field, which lets a test
// change one and leave the other. The job is filled first because the move on the next line may
// empty `failure`.
CardInput failedWith(const std::string& name, InstallFailure failure) {
    auto card = cards::card(cards::row(name));
    card.job = JobState::failed(failure);
    card.failure = Failure::install(std::move(failure));
    return card;
}

}  // namespace

TEST(GridLogicFilter, KeepsCardsInOrder) {
    auto plain = cards::card(cards::row("Plain"));
    auto current = cards::installed("Current");
    auto downloading = cards::installed("Downloading");
    downloading.update = UpdateStatus::downloading(0.4);
    auto openOnly = cards::installed("OpenOnly");
    openOnly.openOnly = true;
    openOnly.update = UpdateStatus::available("3");
    auto hub = cards::installed("Hub");
    hub.isHub = true;
    hub.update = UpdateStatus::installing();
    auto hubAbsent = cards::card(cards::row("HubAbsent"));
    hubAbsent.isHub = true;
    // A copy that does not answer keeps its update, which its card does not offer.
    auto silent = cards::installed("Silent");
    silent.installed->answers = false;
    silent.update = UpdateStatus::available("3");
    auto silentUpdating = cards::installed("SilentUpdating");
    silentUpdating.installed->answers = false;
    silentUpdating.update = UpdateStatus::installing();
    const std::vector<CardInput> all{plain, current,   downloading, openOnly,
                                     hub,   hubAbsent, silent,      silentUpdating};

    using V = std::vector<std::string>;
    // The two hub cards drop out here, whether the hub is installed or not; the other six stay in
    // the order they were given.
    EXPECT_EQ(names(GridLogic::cards(all, Filter::all)),
              (V{"Plain", "Current", "Downloading", "OpenOnly", "Silent", "SilentUpdating"}));
    // Differs from the list above by Plain alone, the one ordinary card without a copy. A copy
    // that does not answer still counts as installed.
    EXPECT_EQ(names(GridLogic::cards(all, Filter::installed)),
              (V{"Current", "Downloading", "OpenOnly", "Silent", "SilentUpdating"}));
    // An update already under way keeps its card here, even for the hub and for a copy that does
    // not answer. OpenOnly and Silent have an update that is merely available and that their cards
    // do not offer, so they are left out.
    EXPECT_EQ(names(GridLogic::cards(all, Filter::updates)), (V{"Downloading", "Hub", "SilentUpdating"}));
}

// Each filter must survive the trip to its raw text and back. The match is exact, so "Installed"
// with a capital is not taken for the installed filter.
TEST(GridLogicFilter, RawValuesAreExact) {
    for (const auto filter : GridLogic::allFilters)
        EXPECT_EQ(GridLogic::filterFromRaw(GridLogic::raw(filter)), filter);
    EXPECT_EQ(GridLogic::raw(Filter::updates), "updates");
    EXPECT_EQ(GridLogic::filterFromRaw("Installed"), std::nullopt);
    EXPECT_EQ(GridLogic::filterFromRaw(""), std::nullopt);
}

TEST(GridLogicCounts, UpdateCountTakesOnlyAvailableUpdatesOfOrdinaryCards) {
    // Builds a card without an installed copy, so these rows show what the update status and
    // openOnly decide by themselves.
    auto withUpdate = [](UpdateStatus update, bool openOnly) {
        auto card = cards::card();
        card.update = std::move(update);
        card.openOnly = openOnly;
        return card;
    };
    auto answering = cards::installed();
    answering.update = UpdateStatus::available("2");
    auto silent = answering;
    silent.installed->answers = false;  // offered by no card, so counted nowhere
    auto underSilentRoot = withUpdate(UpdateStatus::available("2"), false);
    underSilentRoot.silentRoot = "/Applications";  // its copy unknown, so likewise
    const std::vector<CardInput> all{
        withUpdate(UpdateStatus::available("2"), false),  // no copy, still counted
        withUpdate(UpdateStatus::available("2"), true),
        withUpdate(UpdateStatus::downloading(0.5), false),
        withUpdate(UpdateStatus::installing(), false),
        cards::installed(),
        answering,
        silent,
        underSilentRoot,
    };
    // The two are the first row, which has no copy, and `answering`. Updates that are downloading
    // or installing are past being offered, and the open-only row offers none.
    EXPECT_EQ(GridLogic::updateCount(all), 2);
    EXPECT_EQ(GridLogic::updateCount({}), 0);
}

TEST(GridLogicCounts, RetryableKeepsRetriableInstallFailuresOfIdleAbsentCards) {
    auto requeued = failedWith("Requeued", InstallFailure::offline());
    // The failure stays on the card while its job is queued again, so the job state has to be
    // looked at as well as the failure.
    requeued.job = JobState::queued();
    auto present = failedWith("Present", InstallFailure::offline());
    present.installed = cards::copy();
    auto removing = failedWith("Removing", InstallFailure::offline());
    removing.removing = true;
    auto updating = failedWith("Updating", InstallFailure::offline());
    updating.update = UpdateStatus::downloading(0.1);
    auto available = failedWith("Available", InstallFailure::server());
    available.update = UpdateStatus::available("2");
    auto updateFailed = cards::card(cards::row("UpdateFailed"));
    // A failed update is not a failed install, so this card stays out although it is idle and has
    // no copy.
    updateFailed.failure = Failure::update();
    auto noJob = cards::card(cards::row("NoJob"));
    // Has an install failure but no failed job: the failure on the card is enough to make it
    // retryable.
    noJob.failure = Failure::install(InstallFailure::notWritable());

    const std::vector<CardInput> all{
        failedWith("Verify", InstallFailure::verification("x")),
        failedWith("Other", InstallFailure::other("x")),
        failedWith("Space", InstallFailure::notEnoughSpace(1)),
        failedWith("Taken", InstallFailure::nameTaken("/x")),
        failedWith("TooOld", InstallFailure::tooOld("27.0")),
        failedWith("Offline", InstallFailure::offline()),
        failedWith("NotAvailable", InstallFailure::notAvailable()),
        failedWith("Older", InstallFailure::olderInstalled()),
        failedWith("Checksum", InstallFailure::checksum()),
        requeued,
        present,
        removing,
        updating,
        available,
        updateFailed,
        noJob,
    };
    using V = std::vector<std::string>;
    // TooOld, NotAvailable and Older fall out by the kind of failure, since the same list keeps
    // Offline and Checksum cards built the same way. Requeued, Present, Removing and Updating fall
    // out by their state despite a retriable failure. Available stays, because an update that is
    // merely offered does not make the card busy.
    EXPECT_EQ(names(GridLogic::retryable(all)),
              (V{"Verify", "Other", "Space", "Taken", "Offline", "Checksum", "Available", "NoJob"}));
}

using GridLogicTexts = cards::EnglishTexts;

TEST_F(GridLogicTexts, HeaderAndFilterTitles) {
    auto update = cards::installed("B");
    update.update = UpdateStatus::available("2");
    auto hub = cards::installed("Porvalis");
    hub.isHub = true;
    const std::vector<CardInput> all{hub, cards::card(cards::row("A")), update, cards::installed("C")};
    // Of the four cards the hub is left out of both numbers: A, B and C make 3, and B and C are
    // installed, which makes 2.
    EXPECT_EQ(GridLogic::header(all), Hub::header(3, 2)) << "the hub's own card is no app of the box";
    EXPECT_EQ(GridLogic::header({}), "No apps installed yet.");
    const std::vector<CardInput> hubAlone{hub, cards::card(cards::row("A"))};
    // The hub is installed but not counted, so this is 0 installed out of 1.
    EXPECT_EQ(GridLogic::header(hubAlone), "No apps installed yet.");
    EXPECT_EQ(GridLogic::filterTitle(Filter::all, all), Hub::filterAll());
    EXPECT_EQ(GridLogic::filterTitle(Filter::installed, all), Hub::filterInstalled());
    // Only B has an available update, hence the 1 in the title.
    EXPECT_EQ(GridLogic::filterTitle(Filter::updates, all), Hub::filterUpdates(1));
}

// Several conditions can hold at once, and one line is shown. The rows with `pending` keep the
// same card and change only the flags, which shows the order: a running check, then a failed one,
// then the updates that are ready.
TEST_F(GridLogicTexts, MenuBarLineFirstMatchWins) {
    auto update = cards::installed("B");
    update.update = UpdateStatus::available("2");
    auto hub = cards::installed("Hub");
    hub.isHub = true;
    const std::vector<CardInput> pending{update};
    const std::vector<CardInput> current{cards::installed("C")};
    const std::vector<CardInput> onlyHub{cards::card(), hub};
    const struct {
        const char* name;
        std::vector<CardInput> cards;
        bool checking;
        bool checkFailed;
        std::string expect;
        // Has a default so that just the slow-server row needs to name it. It picks between the
        // two texts for a failed check; in the other rows it stays false.
        bool checkSlow = false;
    } cases[] = {
        {"checking beats a failed check", pending, true, true, Hub::emptyUpdatesChecking()},
        {"a failed check beats updates", pending, false, true, Hub::barCheckFailed()},
        {"a check failed on a slow server", pending, false, true, Hub::barCheckSlow(), true},
        {"updates ready", pending, false, false, Hub::menubarUpdatesReady(1)},
        {"up to date", current, false, false, Hub::menubarUpToDate()},
        {"only the hub is installed", onlyHub, false, false, "No apps installed yet."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GridLogic::menuBarLine(c.cards, c.checking, c.checkFailed, c.checkSlow), c.expect);
    }
}

TEST_F(GridLogicTexts, FactsOfAnAppPreferTheInstalledVersion) {
    auto present = cards::installed();
    present.row.menuBar = true;
    present.row.minimumOS = "26.2";
    using F = GridLogic::Fact;
    // The copy's version 1.5 is shown, not the 2.0 that the card without a copy shows below. Of
    // the minimum system "26.2" only the major number 26 reaches the text.
    EXPECT_EQ(GridLogic::facts(present), (std::array<F, 4>{{{Hub::factVersion(), "1.5"},
                                                            {Hub::factSize(), "7 MB"},
                                                            {Hub::factNeeds(), Hub::factMacOS(26)},
                                                            {Hub::factRuns(), Hub::factMenuBar()}}}));

    auto unpublished = cards::card();
    // Without a download there is no size to show, so the size fact says it is not published.
    unpublished.row.download.reset();
    // No number can be read from this, so the major version comes out as 0; the text is still
    // built and nothing throws.
    unpublished.row.minimumOS = "soon";
    const auto facts = GridLogic::facts(unpublished);
    EXPECT_EQ(facts[0].value, "2.0");
    EXPECT_EQ(facts[1].value, Hub::factNotPublished());
    EXPECT_EQ(facts[2].value, Hub::factMacOS(0));
    EXPECT_EQ(facts[3].value, Hub::factWindow());
}

// The widths fit tiles of at least 272 with gaps of 16 and 48 of side padding in total. Three
// columns need 3 * 272 + 2 * 16 + 48 = 896, so 895 gives 2. There is never less than one column,
// also for negative widths and NaN. A quotient too large for std::int64_t is held at its maximum,
// because converting such a double to an integer is undefined in C++.
TEST(GridLogicLayout, ColumnsFitTheWidth) {
    const struct {
        double width;
        std::int64_t expect;
    } cases[] = {
        {1000, 3},
        {895, 2},
        {896, 3},
        {320, 1},
        {600, 1},
        {0, 1},
        {-500, 1},
        {std::nan(""), 1},
        {-std::numeric_limits<double>::infinity(), 1},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<std::int64_t>::max()},
        {std::numeric_limits<double>::max(), std::numeric_limits<std::int64_t>::max()},
        {1e30, std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(GridLogic::columns(c.width), c.expect);
    }
}

TEST(GridLogicLayout, TilesShareTheWidthAndRowsSliceTheCards) {
    // The padding of 48 and the gaps of 16 come off first and the rest is shared: (1000 - 48 - 2 *
    // 16) / 3 = 306.67. A width of 40 would leave -8, which is raised to 0.
    const struct {
        double width;
        std::int64_t columns;
        double tile;
    } widths[] = {
        {896, 3, 272},  // the narrowest three columns: tiles at their minimum
        {1000, 3, 306.0 + 2.0 / 3},
        {320, 1, 272},
        {40, 1, 0},  // narrower than the side padding
        {0, 3, 0},
        {600, 0, 552},  // no columns count as one
    };
    for (const auto& c : widths) {
        SCOPED_TRACE(c.width);
        // Compared with a tolerance of a few units in the last place, as thirds have no exact
        // double.
        EXPECT_DOUBLE_EQ(GridLogic::tileWidth(c.width, c.columns), c.tile);
    }

    // Spans are half-open pairs of card indexes. With 7 cards in 3 columns the count rounds up to
    // 3 rows, and the last one is cut from (6, 9) to (6, 7). A column count of 0 is treated as 1,
    // so 2 cards make 2 rows.
    const struct {
        std::int64_t count;
        std::int64_t columns;
        std::int64_t rows;
        std::vector<std::pair<std::int64_t, std::int64_t>> spans;  // rows 0, 1, … and one past the last
    } rows[] = {
        {7, 3, 3, {{0, 3}, {3, 6}, {6, 7}, {7, 7}}},
        {6, 3, 2, {{0, 3}, {3, 6}, {6, 6}}},
        {0, 3, 0, {{0, 0}}},
        {2, 0, 2, {{0, 1}, {1, 2}, {2, 2}}},
    };
    for (const auto& c : rows) {
        SCOPED_TRACE(testing::Message() << c.count << " cards in " << c.columns << " columns");
        EXPECT_EQ(GridLogic::rowCount(c.count, c.columns), c.rows);
        for (std::size_t row = 0; row < c.spans.size(); ++row)
            EXPECT_EQ(GridLogic::rowSpan(static_cast<std::int64_t>(row), c.columns, c.count), c.spans[row]);
        // A row before the first gives the same empty span at the end as a row past the last, so a
        // caller can loop over it without a check of its own.
        EXPECT_EQ(GridLogic::rowSpan(-1, c.columns, c.count), std::pair(c.count, c.count));
    }
}

TEST(GridLogicLayout, ArrowsMoveWithinTheGridAndStopAtItsEdges) {
    // Stands in for both the column count and the card count. Adding it to an index, as in 2 +
    // big, would overflow a signed integer, which is undefined, so the edge has to be tested
    // without forming that sum.
    constexpr auto big = std::numeric_limits<std::int64_t>::max();
    // Down and up step by the column count, left and right by one, and a step that would leave the
    // cards keeps the current index: 4 + 3 = 7 is past index 5, so the selection stays at 4. With
    // nothing selected, the up arrow picks card 0; with no cards there is nothing to select.
    const struct {
        const char* name;
        std::optional<std::int64_t> current;
        Arrow arrow;
        std::int64_t columns;
        std::int64_t count;
        std::optional<std::int64_t> expect;
    } cases[] = {
        {"down past the last row", 4, Arrow::down, 3, 6, 4},
        {"up", 4, Arrow::up, 3, 6, 1},
        {"left at the start", 0, Arrow::left, 3, 6, 0},
        {"right", 0, Arrow::right, 3, 6, 1},
        {"right at the end", 5, Arrow::right, 3, 6, 5},
        {"columns 0 steps by one", 2, Arrow::down, 0, 6, 3},
        {"no selection", std::nullopt, Arrow::up, 3, 6, 0},
        {"no cards", 2, Arrow::down, 3, 0, std::nullopt},
        {"huge columns", 2, Arrow::down, big, 6, 2},
        {"huge columns up", 2, Arrow::up, big, 6, 2},
        {"at the top of the range", big - 1, Arrow::down, 3, big, big - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GridLogic::move(c.current, c.arrow, c.columns, c.count), c.expect);
    }
}

TEST(GridLogicLayout, TypeAheadFindsTheFirstNameWithTheTypedBeginning) {
    // The accented names are spelled in two ways on purpose: the last-but-one has a plain e
    // followed by a combining accent. Typing the single-character form must still find it, and
    // typing a bare e must not, although the stored text begins with that letter.
    const std::vector<std::string> names{"Tally Pad", "Orvey", "ORBIT", "Émile", "e\u0301cole", "Straße"};
    // The first match in list order wins, so "or" gives 1 and a further letter, "orb", moves on to
    // 2. Letter case is ignored, but ß is not widened to ss, which is why "STRASSE" finds nothing
    // while "straß" gives 5.
    const struct {
        const char* typed;
        std::optional<std::int64_t> expect;
    } cases[] = {
        {"or", 1}, {"orb", 2},          {"ORV", 1},     {"", std::nullopt},        {"x", std::nullopt},
        {"é", 3},  {"e", std::nullopt}, {"\u00e9c", 4}, {"STRASSE", std::nullopt}, {"straß", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(GridLogic::typeAhead(c.typed, names), c.expect);
    }
}
