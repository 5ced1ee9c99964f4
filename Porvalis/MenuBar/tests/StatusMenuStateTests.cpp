/*
 * Checks which rows, labels and buttons a status menu state gets from a list of cards, and which
 * row stays highlighted as the pointer moves. The card tests build cards from the shared fixtures,
 * pass them to StatusMenuState::make with a busy flag and compare the result with a table of
 * expected values. The hover test needs no cards: it replays enter and leave steps through
 * hoverAfterLeaving, carrying the highlighted row from one step to the next.
 */
#include "Porvalis/MenuBar/StatusMenuState.h"

#include <gtest/gtest.h>

#include "PorvalisCore/Text/HubCopy.h"
#include "PorvalisCore/tests/CardFixtures.h"

namespace porvalis {
namespace {

namespace Hub = kestrin::Copy::Porvalis;
using StatusMenuStateTest = cards::EnglishTexts;

// Starts from an installed card, so the tests can reach through its installed copy, and replaces
// only the update status.
CardInput withUpdate(const std::string& name, UpdateStatus update) {
    auto card = cards::installed(name);
    card.update = std::move(update);
    return card;
}

std::vector<std::string> names(const StatusMenuState& state) {
    std::vector<std::string> out;
    for (const auto& row : state.rows) out.push_back(row.name);
    return out;
}

TEST_F(StatusMenuStateTest, ButtonsAndRowsFollowTheCards) {
    auto hub = cards::installed("Porvalis");
    hub.isHub = true;
    const auto ready = UpdateStatus::available("3.0");
    // Neither card may yield a row: A has no installed copy, and the hub is left out although it
    // is installed.
    const std::vector<CardInput> none{cards::card(cards::row("A")), hub};
    const std::vector<CardInput> three{withUpdate("A", ready), withUpdate("B", ready), withUpdate("C", ready),
                                       cards::card(cards::row("D"))};
    const std::vector<CardInput> current{cards::installed("A"), cards::card(cards::row("B"))};
    const struct {
        const char* name;
        std::vector<CardInput> cards;
        bool busy;
        bool updateAll;
        std::vector<std::string> rows;
    } cases[] = {
        {"nothing installed but the hub", none, false, false, {}},
        {"three updates ready", three, false, true, {"A", "B", "C"}},
        {"three updates ready while busy", three, true, false, {"A", "B", "C"}},
        {"busy", current, true, false, {"A"}},
        {"up to date", current, false, false, {"A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto state = StatusMenuState::make(c.cards, c.busy);
        EXPECT_EQ(state.showsUpdateAll, c.updateAll);
        // On two bools, not-equal means exactly one is true. With three updates ready while busy,
        // showsUpdateAll is false, so openProminent() must be true.
        EXPECT_NE(state.openProminent(), c.updateAll) << "exactly one button is prominent";
        EXPECT_EQ(names(state), c.rows);
    }
}

TEST_F(StatusMenuStateTest, RowsCarryTheirLabelAndCopy) {
    auto openOnly = withUpdate("D", UpdateStatus::available("2.0"));
    openOnly.openOnly = true;
    // Its Applications folder does not answer: the card offers no update, nor does its row.
    auto silent = withUpdate("F", UpdateStatus::available("2.0"));
    silent.installed->answers = false;
    const std::vector<CardInput> all{withUpdate("A", UpdateStatus::available("2.0")),
                                     withUpdate("B", UpdateStatus::downloading(0.3)),
                                     withUpdate("C", UpdateStatus::installing()),
                                     openOnly,
                                     cards::installed("E"),
                                     silent};
    const auto state = StatusMenuState::make(all, false);
    // Stops the test on a wrong count, because the loop below uses the row index on expected and
    // all, which hold six entries each.
    ASSERT_EQ(state.rows.size(), 6U);
    const std::string expected[] = {
        Hub::menubarRowUpdate(), Hub::menubarRowUpdating(), Hub::menubarRowUpdating(), "", "", ""};
    for (std::size_t i = 0; i < state.rows.size(); ++i) {
        SCOPED_TRACE(state.rows[i].name);
        EXPECT_EQ(state.rows[i].label, expected[i]);
        EXPECT_EQ(state.rows[i].installed, all[i].installed);
        // Comparing by position also requires rows in card order with none dropped: D, E and F
        // keep theirs though their labels are empty.
        EXPECT_EQ(state.rows[i].id, all[i].row.id);
    }
    // The loop takes its expected labels from these same functions, so only these literals pin the
    // wording.
    EXPECT_EQ(Hub::menubarRowUpdate(), "Update ready");
    EXPECT_EQ(Hub::menubarRowUpdating(), "Updating");
}

TEST(StatusMenuHover, MovingStraightIntoTheNextRowKeepsItHighlighted) {
    // Each step is the pointer entering (true) or leaving (false) a row.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, bool>> steps;
        std::string hovered;
    } cases[] = {
        {"enter then leave", {{"a", true}, {"a", false}}, ""},
        {"the next row entered before the last one is left", {{"a", true}, {"b", true}, {"a", false}}, "b"},
        {"the last row left before the next one is entered", {{"a", true}, {"a", false}, {"b", true}}, "b"},
        {"a late leave of another row", {{"b", true}, {"a", false}}, "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string hovered;
        // In the second case hovered goes a, b, and leaving a must then keep b; clearing on every
        // leave would give an empty string.
        for (const auto& [row, enters] : c.steps)
            hovered = enters ? row : StatusMenuState::hoverAfterLeaving(hovered, row);
        EXPECT_EQ(hovered, c.hovered);
    }
}

}  // namespace
}  // namespace porvalis
