/*
 * Tests the coordinator that keeps a list view in step with the rows, choice and scroll request
 * its caller passes in. The coordinator reaches the view through a port of functions, here backed
 * by a fake that logs what it is told, and it reads and writes the caller's choice through a
 * getter and a setter. The fake reports selection changes back at once, so the coordinator must
 * tell its own changes from the user's. In each fixture test make() comes first, then updates,
 * keys or clicks follow and the log is compared.
 */
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "KestrinUI/TickTable/Coordinator.h"

namespace {

using namespace kestrin::ui::TickTable;
using Table = Coordinator<std::string>;
using Log = std::vector<std::string>;

// A list view that records what it is told and reports its selection changes, as a real one does.
struct FakeTable {
    // Not owned. It is null until make() sets it, and changes are then not reported.
    Table* keys = nullptr;
    std::int64_t count = 0;
    // -1 stands for no row, here and in clicked.
    std::int64_t selected = -1;
    std::int64_t clicked = -1;
    Log log;

    // The functions capture this object's address, so it must stay where it is for as long as a
    // coordinator uses the port.
    TablePort port() {
        return {
            .rowCount = [this] { return count; },
            .selectedRow = [this] { return selected; },
            .select = [this](std::int64_t row) { setSelected(row); },
            .deselectAll = [this] { setSelected(-1); },
            .noteRowCount =
                [this](std::int64_t n) {
                    log.push_back("count " + std::to_string(n));
                    count = n;
                    // A selection beyond the new end is dropped, which adds "deselect" to the log
                    // right after the count.
                    if (selected >= n) setSelected(-1);
                },
            .reload =
                [this](std::int64_t n) {
                    log.push_back("reload");
                    count = n;
                    if (selected >= n) setSelected(-1);
                },
            .refill = [this] { log.push_back("refill"); },
            .scrollTo = [this](std::int64_t row) { log.push_back("scroll " + std::to_string(row)); },
            .clickedRow = [this] { return clicked; },
        };
    }
    void setSelected(std::int64_t row) {
        // Selecting the row that is already selected is neither logged nor reported.
        if (row == selected) return;
        selected = row;
        log.push_back(row < 0 ? "deselect" : "select " + std::to_string(row));
        // This call comes back into the coordinator while its own select or deselect call is still
        // running.
        if (keys) keys->selectionDidChange();
    }
    // Empties the log, so the next comparison sees just what happened since.
    Log take() { return std::exchange(log, {}); }
};

// The caller: its chosen id, the writes into it, its ticks and opens.
struct Caller {
    std::optional<std::string> chosen;
    // An empty entry records that the choice was cleared, which differs from no write at all.
    std::vector<std::optional<std::string>> writes;
    Log ticks;
    Log opens;

    Table::Value value(const std::string& ids, std::optional<std::string> rowsKey = std::nullopt) {
        std::vector<Row<std::string>> rows;
        // One row for each character: "abc" gives the ids a, b and c, alike in kind and height.
        for (const char id : ids) rows.push_back({std::string(1, id), "plain", 20});
        return valueOf(std::move(rows), std::move(rowsKey));
    }
    Table::Value valueOf(std::vector<Row<std::string>> rows,
                         std::optional<std::string> rowsKey = std::nullopt) {
        Table::Value v;
        v.box = std::make_shared<const RowsBox<std::string>>(RowsBox<std::string>{std::move(rows)});
        v.rowsKey = std::move(rowsKey);
        // The getter reads chosen at the time of the call, so a test can change it and pass the
        // same value again.
        v.chosen = {[this] { return chosen; },
                    [this](const std::optional<std::string>& id) {
                        writes.push_back(id);
                        chosen = id;
                    }};
        v.onTick = [this](const std::string& id) { ticks.push_back(id); };
        v.onOpen = [this](const std::string& id) { opens.push_back(id); };
        return v;
    }
};

struct TickTableCoordinator : testing::Test {
    FakeTable view;
    Caller caller;
    // Declared after the view and the caller, so it is destroyed before the objects its functions
    // point to.
    std::unique_ptr<Table> table;

    // No height means rows of varying height. Values passed to update() later do not set one, so
    // the difference between the two kinds of table is settled here.
    void make(Table::Value value, std::optional<double> rowHeight = 20.0) {
        value.rowHeight = rowHeight;
        table = Table::make(rowHeight);
        // Must come before attach(), which may select a row and so make the view report.
        view.keys = table.get();
        table->attach(view.port(), std::move(value));
        // Drops what attaching logged; tests look at later calls.
        view.take();
    }
    std::vector<std::string> ids() const {
        std::vector<std::string> found;
        for (const auto& row : table->rows()) found.push_back(row.id);
        return found;
    }
};

TEST_F(TickTableCoordinator, AFirstUpdateWithTheSameRowsOnlyRefillsAndScrollsOnce) {
    auto value = caller.value("abcdefghij");
    value.scrollTo = "e";
    make(value);
    EXPECT_EQ(view.count, 10);
    table->update(value);
    EXPECT_EQ(view.take(), (Log{"refill", "scroll 4"}));
    // The same request in the same value is not carried out a second time.
    table->update(value);
    EXPECT_EQ(view.take(), (Log{"refill"}));
}

TEST_F(TickTableCoordinator, ARowsKeyDecidesWhetherRowsChanged) {
    make(caller.value("abc", "k1"));
    // Under an unchanged key the rows are taken to be the same without being compared, so a caller
    // must change the key along with them.
    table->update(caller.value("xyz", "k1"));
    EXPECT_EQ(ids(), (std::vector<std::string>{"a", "b", "c"})) << "the old rows stay under the same key";
    // This only asks. Had it stored the new key, the update below would keep the old rows.
    EXPECT_TRUE(table->rowsChanged(caller.value("abc", "k2"))) << "a new key with equal rows is a change";
    table->update(caller.value("xyz", "k2"));
    EXPECT_EQ(ids(), (std::vector<std::string>{"x", "y", "z"}));
}

TEST_F(TickTableCoordinator, VaryingHeightsReloadOnlyWhenTheShapeChanges) {
    const auto rows = [](double height, const char* kind, const char* last) {
        return std::vector<Row<std::string>>{{"a", "plain", 20}, {last, kind, height}};
    };
    // The shape is the number of rows with their kinds and heights. New ids alone leave it as it
    // was, and refilling the visible rows is enough.
    const struct {
        const char* name;
        std::vector<Row<std::string>> next;
        Log expect;
    } cases[] = {
        {"a height", rows(30, "plain", "b"), {"reload"}},
        {"a kind", rows(20, "folder", "b"), {"reload"}},
        {"ids alone", rows(20, "plain", "z"), {"refill"}},
        {"one more row", {{"a", "plain", 20}, {"b", "plain", 20}, {"c", "plain", 20}}, {"reload"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(caller.valueOf(rows(20, "plain", "b")), std::nullopt);
        table->update(caller.valueOf(c.next));
        EXPECT_EQ(view.take(), c.expect);
        EXPECT_EQ(table->rows(), c.next);
        EXPECT_EQ(table->heightOfRow(1), c.next[1].height);
    }
}

TEST_F(TickTableCoordinator, AFixedHeightTableNotesACountChangeAndNeverReloads) {
    caller.chosen = "h";
    make(caller.value("abcdefghij"));
    EXPECT_EQ(view.selected, 7);
    // The selected row 7 no longer exists among three rows, so the view drops it by itself. Were
    // that written back, the caller would lose "h" and the last update could not select it again.
    table->update(caller.value("abc"));
    EXPECT_EQ(view.take(), (Log{"count 3", "deselect", "refill"}));
    EXPECT_TRUE(caller.writes.empty()) << "the table's own deselection is not written back";
    EXPECT_EQ(caller.chosen, "h");
    table->update(caller.value("abcdefgh"));
    EXPECT_EQ(view.take(), (Log{"count 8", "refill", "select 7"}));
}

TEST_F(TickTableCoordinator, TheFirstOfRowsSharingAnIdIsChosenAndScrolledTo) {
    caller.chosen = "b";
    auto value = caller.value("abcb");
    value.scrollTo = "b";
    make(value);
    table->update(value);
    // Row 3 has the same id but comes later.
    EXPECT_EQ(view.selected, 1);
    EXPECT_EQ(view.take(), (Log{"refill", "scroll 1"}));
}

TEST_F(TickTableCoordinator, AScrollRequestWaitsForItsRowAndIsCarriedOutOnce) {
    auto value = caller.value("abc");
    value.scrollTo = "z";
    make(value);
    table->update(value);
    EXPECT_EQ(view.take(), (Log{"refill"}));
    value = caller.value("abcxyz");
    value.scrollTo = "z";
    table->update(value);
    EXPECT_EQ(view.take(), (Log{"count 6", "refill", "scroll 5"}));
    // Withdrawing the request and making it again for the same id does not scroll again.
    value.scrollTo.reset();
    table->update(value);
    value.scrollTo = "z";
    table->update(value);
    EXPECT_EQ(view.take(), (Log{"refill", "refill"}));
}

TEST_F(TickTableCoordinator, WithoutSelectingTheUserStillTicksAndOpensTheCallersChoice) {
    auto value = caller.value("abc");
    // The user cannot change the selection, but the view still shows the caller's.
    value.selects = false;
    caller.chosen = "b";
    make(value);
    EXPECT_EQ(view.selected, 1) << "the caller's choice is shown";
    view.clicked = 2;
    table->clicked();
    // The arrows count as handled although they move nothing, so the view does not act on them
    // itself.
    EXPECT_TRUE(table->keyDown(Table::KeyPress::down, false));
    EXPECT_TRUE(table->keyDown(Table::KeyPress::up, false));
    EXPECT_EQ(view.selected, 1);
    EXPECT_TRUE(table->keyDown(Table::KeyPress::space, false));
    EXPECT_TRUE(table->keyDown(Table::KeyPress::returnKey, false));
    // Space and Return act on the chosen "b", while the double click opens the row under the
    // pointer, row 2, which is "c".
    table->doubleClicked();
    EXPECT_EQ(caller.ticks, (Log{"b"}));
    EXPECT_EQ(caller.opens, (Log{"b", "c"}));
    EXPECT_TRUE(caller.writes.empty());
}

TEST_F(TickTableCoordinator, TheCallersChoiceIsShownWithoutBeingWrittenBack) {
    auto value = caller.value("abc");
    make(value);
    caller.chosen = "c";
    table->update(value);
    EXPECT_EQ(view.selected, 2);
    // The choice stays "q" in the caller although no row shows it.
    caller.chosen = "q";
    table->update(value);
    EXPECT_EQ(view.selected, -1) << "an id that is not listed deselects";
    EXPECT_TRUE(caller.writes.empty());

    view.clicked = 1;
    table->clicked();
    // One click makes exactly one write, even though the view reports the selection change as
    // well.
    EXPECT_EQ(caller.writes, (std::vector<std::optional<std::string>>{"b"}));
    view.take();
    table->update(value);
    EXPECT_EQ(view.take(), (Log{"refill"})) << "the update after the user's choice finds it shown";

    view.clicked = -1;
    table->clicked();
    EXPECT_EQ(caller.chosen, std::nullopt) << "a click below the rows clears the choice";
}

TEST_F(TickTableCoordinator, ArrowsStopAtTheEnds) {
    const struct {
        const char* name;
        std::int64_t selected;
        Table::KeyPress key;
        std::int64_t expect;
    } cases[] = {
        {"Up with nothing selected", -1, Table::KeyPress::up, 0},
        {"Down with nothing selected", -1, Table::KeyPress::down, 0},
        {"Down in the middle", 1, Table::KeyPress::down, 2},
        {"Down on the last row", 2, Table::KeyPress::down, 2},
        {"Up on the first row", 0, Table::KeyPress::up, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The object is emptied in place, so functions that captured its address still point to
        // it. The view is not reset: it keeps the selection of the case before, which attaching
        // has to replace.
        caller = {};
        if (c.selected >= 0) caller.chosen = std::string(1, static_cast<char>('a' + c.selected));
        make(caller.value("abc"));
        ASSERT_EQ(view.selected, c.selected);
        EXPECT_TRUE(table->keyDown(c.key, false));
        EXPECT_EQ(view.selected, c.expect);
        EXPECT_EQ(caller.chosen, std::string(1, static_cast<char>('a' + c.expect)));
        // The row is scrolled to even when the selection stays put, as with Down on the last row.
        EXPECT_EQ(view.log.back(), "scroll " + std::to_string(c.expect));
    }
}

TEST_F(TickTableCoordinator, ModifiedAndOtherKeysAreTheViewsOwn) {
    caller.chosen = "a";
    make(caller.value("abc"));
    // The second argument says that a modifier is held. The answer false leaves the key to the
    // view.
    EXPECT_FALSE(table->keyDown(Table::KeyPress::down, true));
    EXPECT_FALSE(table->keyDown(Table::KeyPress::returnKey, true));
    EXPECT_FALSE(table->keyDown(Table::KeyPress::other, false));
    EXPECT_EQ(view.selected, 0);
    EXPECT_TRUE(caller.opens.empty());
}

TEST_F(TickTableCoordinator, WithoutATableNothingHappens) {
    // Never attached, so it has no port to call. Even the value given to update() is not kept.
    Table lone;
    lone.update(caller.value("abc"));
    lone.move(1);
    lone.tick();
    lone.open();
    EXPECT_FALSE(lone.value());
    EXPECT_EQ(lone.selectedId(), std::nullopt);
}

}  // namespace
