/*
 * Checks the selection state of a list: its rows, the cursor, the anchor from which ranges grow,
 * and the set of selected rows. The two kinds share the operations but differ in their rules. A
 * highlight is tied to the listed rows and follows the cursor, while ticks are separate from the
 * cursor and survive when filtering hides their rows. Tests start from freshly listed rows or from
 * a state set field by field, then compare the fields or the whole object.
 */
#include "KestrinKit/Lists/ListSelection.h"

#include <gtest/gtest.h>

#include <climits>
#include <string_view>

using Selection = kestrin::ListSelection<char>;
using Kind = Selection::Kind;
using Set = std::unordered_set<char>;

namespace {

std::vector<char> rowsOf(std::string_view letters) {
    return {letters.begin(), letters.end()};
}

Selection listed(Kind kind, std::string_view letters) {
    Selection selection(kind);
    selection.setRows(rowsOf(letters));
    return selection;
}

// A state the operations reach only in several steps, laid out field by field.
Selection state(Kind kind, std::string_view letters, char current, Set selected, char anchor) {
    // Rows go in first, because setRows also places the cursor and anchor and would overwrite
    // fields set before it.
    Selection selection = listed(kind, letters);
    selection.current = current;
    selection.selected = std::move(selected);
    selection.anchor = anchor;
    return selection;
}

}  // namespace

TEST(ListSelection, FirstRowsTakeTheCursor) {
    const auto highlight = listed(Kind::highlight, "abc");
    EXPECT_EQ(highlight.current, 'a');
    EXPECT_EQ(highlight.anchor, 'a');
    EXPECT_EQ(highlight.selected, Set{'a'});

    const auto ticks = listed(Kind::ticks, "abc");
    EXPECT_EQ(ticks.current, 'a');
    EXPECT_EQ(ticks.anchor, 'a');
    EXPECT_TRUE(ticks.selected.empty());
}

// Both kinds lose the cursor and anchor with the last row, but ticks are kept for the time when
// their rows are listed again.
TEST(ListSelection, EmptyRowsClearTheCursorButKeepTicks) {
    auto highlight = state(Kind::highlight, "abc", 'b', {'b', 'c'}, 'b');
    highlight.setRows({});
    EXPECT_EQ(highlight.current, std::nullopt);
    EXPECT_EQ(highlight.anchor, std::nullopt);
    EXPECT_TRUE(highlight.selected.empty());

    auto ticks = state(Kind::ticks, "abc", 'b', {'a', 'c'}, 'b');
    ticks.setRows({});
    EXPECT_EQ(ticks.current, std::nullopt);
    EXPECT_EQ(ticks.anchor, std::nullopt);
    EXPECT_EQ(ticks.selected, (Set{'a', 'c'}));
}

TEST(ListSelection, HighlightFollowsTheListedRows) {
    auto keepsCursor = state(Kind::highlight, "abcd", 'b', {'b', 'c'}, 'c');
    keepsCursor.setRows(rowsOf("abd"));
    EXPECT_EQ(keepsCursor.current, 'b');
    // The anchor stays on c although that row is gone; it is reset only when the cursor itself
    // loses its row, as in the next case.
    EXPECT_EQ(keepsCursor.anchor, 'c');
    EXPECT_EQ(keepsCursor.selected, Set{'b'});

    auto losesCursor = state(Kind::highlight, "abcd", 'b', {'b', 'c'}, 'c');
    losesCursor.setRows(rowsOf("ad"));
    EXPECT_EQ(losesCursor.current, 'a');
    EXPECT_EQ(losesCursor.anchor, 'a');
    EXPECT_EQ(losesCursor.selected, Set{'a'});

    // The cursor's row is still listed but the only highlighted row is not, so the highlight falls
    // back to the cursor instead of ending up empty.
    auto emptied = state(Kind::highlight, "abcd", 'b', {'c'}, 'c');
    emptied.setRows(rowsOf("abd"));
    EXPECT_EQ(emptied.selected, Set{'b'});
}

TEST(ListSelection, MovesStopAtTheEnds) {
    const struct {
        const char* name;
        std::optional<char> current;
        // Any 64-bit value is allowed. From b, at index 1, adding INT64_MAX would overflow, so the
        // move has to be limited without forming that sum. A missing or unlisted cursor counts as
        // the first row, so one step down lands on b.
        std::int64_t step;
        char expect;
    } cases[] = {
        {"down from the last row", 'e', 1, 'e'},     {"up from the first row", 'a', -1, 'a'},
        {"far past the end", 'b', INT64_MAX, 'e'},   {"far before the start", 'd', INT64_MIN, 'a'},
        {"down with no listed cursor", 'z', 1, 'b'}, {"up with no listed cursor", std::nullopt, -1, 'a'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto selection = listed(Kind::highlight, "abcde");
        selection.current = c.current;
        selection.move(c.step, false);
        EXPECT_EQ(selection.current, c.expect);
        EXPECT_EQ(selection.selected, Set{c.expect});
    }

    // With no rows, moves leave the selection equal to a new one.
    Selection empty(Kind::highlight);
    empty.move(1, false);
    empty.selectEnd(false, false);
    EXPECT_EQ(empty, Selection(Kind::highlight));
}

TEST(ListSelection, ShiftRangesGrowFromTheAnchor) {
    auto highlight = state(Kind::highlight, "abcde", 'b', {'b'}, 'b');
    highlight.select('d', true);
    EXPECT_EQ(highlight.selected, (Set{'b', 'c', 'd'}));
    // A new range replaces the last one: b to d gives way to a to b, because the anchor stays at b
    // while the cursor moves.
    highlight.select('a', true);
    EXPECT_EQ(highlight.selected, (Set{'a', 'b'}));
    EXPECT_EQ(highlight.current, 'a');
    EXPECT_EQ(highlight.anchor, 'b');
    // The first argument picks the end, false being the last row. The range starts at the anchor b
    // and not at the cursor a, so a drops out.
    highlight.selectEnd(false, true);
    EXPECT_EQ(highlight.selected, (Set{'b', 'c', 'd', 'e'}));

    // For ticks a range is added to what is there, so e stays ticked.
    auto ticks = state(Kind::ticks, "abcde", 'b', {'e'}, 'b');
    ticks.select('d', true);
    EXPECT_EQ(ticks.selected, (Set{'b', 'c', 'd', 'e'}));
    EXPECT_EQ(ticks.anchor, 'b');

    // No range can start from a row that is not listed, so the target is selected alone and
    // becomes the new anchor.
    auto unlistedAnchor = state(Kind::highlight, "abcde", 'b', {'b'}, 'z');
    unlistedAnchor.select('d', true);
    EXPECT_EQ(unlistedAnchor.selected, Set{'d'});
    EXPECT_EQ(unlistedAnchor.anchor, 'd');
}

// Taking the highlight off a row sends the cursor to the closest row still highlighted. Without d,
// the set b, d, e leaves b two rows away and e one, so e wins. The sole highlighted row cannot be
// taken off this way.
TEST(ListSelection, CommandClickOnHighlightMovesToTheNearestRow) {
    const struct {
        const char* name;
        Set selected;
        char clicked;
        Set expectSelected;
        char expectCurrent;
    } cases[] = {
        {"tie goes to the earlier row", {'c', 'd', 'e'}, 'd', {'c', 'e'}, 'c'},
        {"nearer row wins", {'b', 'd', 'e'}, 'd', {'b', 'e'}, 'e'},
        {"the last row stays", {'c'}, 'c', {'c'}, 'c'},
        {"an unhighlighted row is added", {'c'}, 'a', {'a', 'c'}, 'a'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The anchor starts at f, a row no case expects, so the last check proves that it moved
        // along with the cursor.
        auto selection = state(Kind::highlight, "abcdef", c.clicked, c.selected, 'f');
        selection.click(c.clicked, false, true);
        EXPECT_EQ(selection.selected, c.expectSelected);
        EXPECT_EQ(selection.current, c.expectCurrent);
        EXPECT_EQ(selection.anchor, c.expectCurrent);
    }
}

TEST(ListSelection, ClicksOnTicks) {
    auto ticks = state(Kind::ticks, "abcde", 'a', {'b'}, 'a');
    // A toggle flips one tick and takes the cursor and anchor with it, so the Shift click below
    // ranges from d back to b.
    ticks.toggle('b');
    EXPECT_TRUE(ticks.selected.empty());
    ticks.toggle('d');
    EXPECT_EQ(ticks.selected, Set{'d'});
    EXPECT_EQ(ticks.current, 'd');
    EXPECT_EQ(ticks.anchor, 'd');

    // Shift wins over Command.
    ticks.click('b', true, true);
    EXPECT_EQ(ticks.selected, (Set{'b', 'c', 'd'}));
    // A plain click moves the cursor and anchor and leaves the ticks.
    ticks.click('e', false, false);
    EXPECT_EQ(ticks.selected, (Set{'b', 'c', 'd'}));
    EXPECT_EQ(ticks.current, 'e');
    EXPECT_EQ(ticks.anchor, 'e');
}

// A row can leave the list before a click on it arrives, so an unlisted row must leave every field
// alone, with or without Shift.
TEST(ListSelection, ClicksOnUnlistedRowsChangeNothing) {
    for (const auto kind : {Kind::highlight, Kind::ticks}) {
        const auto before = state(kind, "abc", 'b', {'b'}, 'b');
        auto selection = before;
        selection.toggle('z');
        selection.click('z', true, false);
        selection.click('z', false, false);
        selection.selectIfListed('z');
        EXPECT_EQ(selection, before);
    }
}

TEST(ListSelection, TicksOfFilteredRowsSurviveSelectAllButNotClear) {
    auto ticks = listed(Kind::ticks, "abcde");
    ticks.toggle('a');
    ticks.toggle('e');
    // Hides a and e while they are ticked.
    ticks.setRows(rowsOf("bcd"));
    // Adds b and d, the listed rows the condition accepts, to the hidden ticks.
    ticks.selectAll([](char row) { return row != 'c'; });
    EXPECT_EQ(ticks.selected, (Set{'a', 'b', 'd', 'e'}));
    // Flips just the listed rows: b and d go off and c comes on, while the hidden a and e are
    // untouched.
    ticks.invert();
    EXPECT_EQ(ticks.selected, (Set{'a', 'c', 'e'}));
    // Unlike the two calls before it, this reaches the hidden ticks as well.
    ticks.clear();
    EXPECT_TRUE(ticks.selected.empty());
    EXPECT_EQ(ticks.anchor, ticks.current);
}

TEST(ListSelection, SelectAllOnHighlight) {
    auto selection = listed(Kind::highlight, "abcd");
    selection.current.reset();
    // For a highlight the chosen rows replace the old set, so a, highlighted when the rows were
    // listed, drops out.
    selection.selectAll([](char row) { return row >= 'c'; });
    EXPECT_EQ(selection.selected, (Set{'c', 'd'}));
    // The cursor goes to the first row, not the first chosen one.
    EXPECT_EQ(selection.current, 'a');
}

TEST(ListSelection, InvertAndClearOnHighlight) {
    auto selection = state(Kind::highlight, "abc", 'a', {'a'}, 'a');
    selection.invert();
    EXPECT_EQ(selection.selected, (Set{'b', 'c'}));
    // The cursor's row a lost its highlight, so the cursor and anchor go to b, the first row that
    // now has it.
    EXPECT_EQ(selection.current, 'b');
    EXPECT_EQ(selection.anchor, 'b');
    // Clearing a highlight shrinks it to the cursor's row and does not empty it.
    selection.clear();
    EXPECT_EQ(selection.selected, Set{'b'});

    // Inverting a full highlight leaves no row for the cursor, so the cursor and anchor are
    // emptied too.
    auto all = state(Kind::highlight, "ab", 'a', {'a', 'b'}, 'b');
    all.invert();
    EXPECT_TRUE(all.selected.empty());
    EXPECT_EQ(all.current, std::nullopt);
    EXPECT_EQ(all.anchor, std::nullopt);
}

TEST(ListSelection, RowOrderMattersToEquality) {
    auto first = listed(Kind::ticks, "ab");
    auto second = listed(Kind::ticks, "ba");
    second.current = 'a';
    EXPECT_NE(first, second);
    EXPECT_NE(listed(Kind::ticks, "ab"), listed(Kind::highlight, "ab"));
    EXPECT_EQ(listed(Kind::ticks, "ab"), listed(Kind::ticks, "ab"));
}
