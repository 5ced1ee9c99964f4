/*
 * Presses keys on a GridKeys bound to a real model and reads the result from the model's focused
 * card and detail id. The fixture lays eight named cards out in three columns, so a card's index
 * tells its place in the grid. Time passes only as a test advances the scheduler, which makes the
 * letter prefix's one second exact. Tests that need an installed app put a copy in place, rescan
 * and settle before they press anything.
 */
#include "Porvalis/MainView/GridKeys.h"

#include <gtest/gtest.h>

#include <QVariant>
#include <algorithm>

#include "Porvalis/Model/tests/ModelFixture.h"

// The grid's keys over a real model of eight cards, on the scheduler the test steps.
namespace porvalis {
namespace {

using namespace std::chrono_literals;

// The order matters to the letter test: Sable comes before Shale, and Harrow before Heron, so the
// first match is known.
const std::vector<std::string> names{"Sable", "Shale", "Harrow",  "Slate",
                                     "Heron", "Sumac", "Thistle", "Umber"};

std::string idAt(std::size_t index) {
    return "com.quellmark.kestrin.app" + std::to_string(index);
}

class GridKeysTest : public test::ModelTest {
protected:
    GridKeysTest() {
        shipped = [] {
            PorvalisCatalog catalog;
            for (std::size_t i = 0; i < names.size(); ++i) {
                auto row = test::row(idAt(i));
                row.name = names[i];
                catalog.apps.push_back(row);
            }
            return catalog;
        };
        model = makeModel();
        keys.setModel(model.get());
        // Three columns put the cards in rows 0 to 2, 3 to 5 and 6 to 7; the numbers in the arrow
        // cases rest on this.
        keys.setProperty("columns", QVariant(3));
        keys.setScheduler(scheduler);
    }

    std::optional<std::string> selected() const { return model->focusedCard(); }
    void select(std::optional<std::size_t> index) {
        model->setFocusedCard(index ? std::optional(idAt(*index)) : std::nullopt);
    }

    std::unique_ptr<PorvalisModel> model;
    GridKeys keys;
};

TEST_F(GridKeysTest, ArrowsMoveByGridStepsStopAtTheEdgesAndAreAlwaysHandled) {
    // Up from 6 is 6 - 3 = 3. Down from 6 would be 9, past the last index 7, so the selection
    // stays.
    const struct {
        const char* name;
        std::optional<std::size_t> from;
        int key;
        std::size_t to;
    } cases[] = {
        {"up a row", 6, Qt::Key_Up, 3},
        {"down past the end stays", 6, Qt::Key_Down, 6},
        {"right", 6, Qt::Key_Right, 7},
        {"right at the end stays", 7, Qt::Key_Right, 7},
        {"nothing selected takes the first", std::nullopt, Qt::Key_Down, 0},
        {"left crosses the row's start", 3, Qt::Key_Left, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        select(c.from);
        EXPECT_TRUE(keys.press(c.key, {}));
        EXPECT_EQ(selected(), idAt(c.to));
    }
}

TEST_F(GridKeysTest, LettersWithinASecondExtendThePrefixAndAreAlwaysConsumed) {
    EXPECT_TRUE(keys.press(Qt::Key_S, "s"));
    EXPECT_EQ(selected(), idAt(0));  // Sable
    scheduler->advance(900ms);
    // Only 900 ms have passed, so the prefix becomes "sh", which Sable fails and Shale meets. The
    // capital H shows that case does not count.
    EXPECT_TRUE(keys.press(Qt::Key_H, "H"));
    EXPECT_EQ(selected(), idAt(1));  // Shale

    // A full second ends the prefix. Joined on, "shh" would match no name; alone, "h" finds
    // Harrow.
    scheduler->advance(1s);
    EXPECT_TRUE(keys.press(Qt::Key_H, "h"));
    EXPECT_EQ(selected(), idAt(2));  // Harrow, on its own

    scheduler->advance(2s);
    EXPECT_TRUE(keys.press(Qt::Key_Z, "z"));
    // No name starts with Z: the key is still consumed, but the selection stays on Harrow.
    EXPECT_EQ(selected(), idAt(2));

    // Digits, punctuation and control characters are no letters and go on.
    EXPECT_FALSE(keys.press(Qt::Key_1, "1"));
    EXPECT_FALSE(keys.press(Qt::Key_Period, "."));
    // Character 1 is what Ctrl+A types: the text decides here, not the key code.
    EXPECT_FALSE(keys.press(Qt::Key_A, QString(QChar(1))));
}

TEST_F(GridKeysTest, ReturnAndSpaceActOnTheSelectionOrGoOn) {
    EXPECT_FALSE(keys.press(Qt::Key_Return, "\r"));
    EXPECT_FALSE(keys.press(Qt::Key_Space, " "));
    EXPECT_EQ(model->detail(), std::nullopt);

    // The selected card is not among those the filter shows: it still opens and acts.
    const auto app = install(idAt(4));
    model->rescan();
    settle();
    model->setFilter(GridLogic::Filter::updates);
    select(4);
    EXPECT_TRUE(keys.press(Qt::Key_Return, "\r"));
    EXPECT_EQ(model->detail(), idAt(4));

    // Forgets the calls recorded so far, so the count below covers this one press.
    system.clear();
    EXPECT_TRUE(keys.press(Qt::Key_Space, " "));
    settle();
    const auto recorded = system.recorded();
    EXPECT_EQ(std::count(recorded.begin(), recorded.end(), "openApp " + app.string()), 1);
}

TEST_F(GridKeysTest, ComingFromTabSelectsTheFirstCardShownUnlessTheSelectionIsShown) {
    install(idAt(4));
    model->rescan();
    settle();
    // Only card 4 has a copy, so the installed filter shows it alone and the updates filter shows
    // nothing.
    const struct {
        const char* name;
        GridLogic::Filter filter;
        std::optional<std::size_t> from;
        std::optional<std::size_t> to;
    } cases[] = {
        {"nothing selected", GridLogic::Filter::all, std::nullopt, 0},
        {"a shown card stays", GridLogic::Filter::all, 5, 5},
        {"a card the filter hides", GridLogic::Filter::installed, 2, 4},
        {"no card shown", GridLogic::Filter::updates, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The filter is set before the selection, because a change of filter clears the selection.
        model->setFilter(c.filter);
        select(c.from);
        keys.enter();
        EXPECT_EQ(selected(), c.to ? std::optional(idAt(*c.to)) : std::nullopt);
    }
}

TEST_F(GridKeysTest, AFilterChangeClearsTheSelectionAndAnEmptyFilterTakesNoArrow) {
    select(2);
    model->setFilter(GridLogic::Filter::installed);
    EXPECT_EQ(selected(), std::nullopt);
    // No app is installed, so the filter shows no card; the arrow counts as handled all the same.
    EXPECT_TRUE(keys.press(Qt::Key_Right, {}));
    EXPECT_EQ(selected(), std::nullopt);
}

}  // namespace
}  // namespace porvalis
