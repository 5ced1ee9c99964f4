/*
 * Checks how a list answers keys, from Qt's key codes down to the change in the selection.
 * `listKeyOf` turns a Qt key, its text and its repeat flag into a list key;
 * `SelectableKeys::handle` turns that key, with a layout and modifiers, into an answer, at most
 * one write of the new selection, and perhaps a call to an action. The large table drives `handle`
 * directly with fresh selections, the second table covers the translation, and the last test runs
 * both steps together through `ListSelectionModel`.
 */
#include <gtest/gtest.h>
#include <QJSValue>
#include <optional>
#include <string>
#include <vector>

#include "KestrinUI/ListPieces/ListSelectionModel.h"
#include "KestrinUI/ListPieces/SelectableKeys.h"

namespace {

using kestrin::ListSelection;
using kestrin::ui::KeyAnswer;
using kestrin::ui::ListKey;
using kestrin::ui::ListKeyActions;
using kestrin::ui::ListKeyModifiers;
using kestrin::ui::ListLayout;
using kestrin::ui::ListSelectionModel;
namespace SelectableKeys = kestrin::ui::SelectableKeys;
using Selection = ListSelection<std::string>;
using Kind = Selection::Kind;
using Ids = std::vector<std::string>;

constexpr auto highlight = Kind::highlight;
constexpr auto ticks = Kind::ticks;
constexpr ListKeyModifiers plain{};
constexpr ListKeyModifiers shift{.shift = true};
constexpr ListKeyModifiers command{.command = true};
constexpr ListKeyModifiers commandShift{.shift = true, .command = true};

// Rows a to h; `c` is never tickable. In a grid of 4: a b c d / e f g h.
Selection selectionOf(Kind kind, const std::string& current, const Ids& chosen) {
    Selection s(kind);
    // The rows go in first, so that the row selected next is one the selection knows.
    s.setRows({"a", "b", "c", "d", "e", "f", "g", "h"});
    s.select(current, false);
    // Replaces whatever `select` chose, so a case can start from a state of its own, such as c as
    // the current row with both a and c ticked.
    s.selected = {chosen.begin(), chosen.end()};
    return s;
}

// In the grid of 4, Down from b (index 1) goes to index 5, which is f; from h there is no row
// below, so the selection stays but the key still counts as handled. Grids of 0 or 1 columns step
// by one row like a column. Ctrl with an arrow goes to the first or last row, a or h. Shift+Down
// from b takes every row from b to f in list order, not a block of the grid.
TEST(SelectableKeys, AnswerEachKeyByTheRules) {
    // The kind decides what Space and Escape do. Space ticks the current row in a list of ticks,
    // but calls the space action in a highlight. The refused row c cannot gain a tick yet can lose
    // one: {a, c} becomes {a}, and both presses are handled. Escape reduces two highlighted rows
    // to the current one, and is ignored when there is one or when the rows are ticks.
    const struct {
        const char* name;
        Kind kind;
        ListLayout layout;
        ListKey key;
        ListKeyModifiers modifiers;
        std::string current;
        // May differ from `current`: the row the keyboard is on need not be chosen, as in the
        // cases that start with no ticks.
        Ids chosen;
        bool actions;  // whether the three actions are given
        // `ignored` is expected where the key has no meaning for the layout or kind, or where its
        // action is not given.
        KeyAnswer expect;
        std::string expectCurrent;
        // Compared as a vector, so the rows must be named in list order.
        Ids expectChosen;
        std::string expectCalls;
    } cases[] = {
        // clang-format off
        {"column Down", highlight, ListLayout::column(), ListKey::arrowDown, plain, "b", {"b"}, false, KeyAnswer::handled, "c", {"c"}, ""},
        {"column Up", highlight, ListLayout::column(), ListKey::arrowUp, plain, "b", {"b"}, false, KeyAnswer::handled, "a", {"a"}, ""},
        {"column Left", highlight, ListLayout::column(), ListKey::arrowLeft, plain, "b", {"b"}, false, KeyAnswer::ignored, "b", {"b"}, ""},
        {"column Right", highlight, ListLayout::column(), ListKey::arrowRight, plain, "b", {"b"}, false, KeyAnswer::ignored, "b", {"b"}, ""},
        {"row Left", highlight, ListLayout::row(), ListKey::arrowLeft, plain, "b", {"b"}, false, KeyAnswer::handled, "a", {"a"}, ""},
        {"row Right", highlight, ListLayout::row(), ListKey::arrowRight, plain, "b", {"b"}, false, KeyAnswer::handled, "c", {"c"}, ""},
        {"row Up", highlight, ListLayout::row(), ListKey::arrowUp, plain, "b", {"b"}, false, KeyAnswer::ignored, "b", {"b"}, ""},
        {"row Down", highlight, ListLayout::row(), ListKey::arrowDown, plain, "b", {"b"}, false, KeyAnswer::ignored, "b", {"b"}, ""},
        {"grid(4) Down", highlight, ListLayout::grid(4), ListKey::arrowDown, plain, "b", {"b"}, false, KeyAnswer::handled, "f", {"f"}, ""},
        {"grid(4) Up", highlight, ListLayout::grid(4), ListKey::arrowUp, plain, "f", {"f"}, false, KeyAnswer::handled, "b", {"b"}, ""},
        {"grid(4) Right", highlight, ListLayout::grid(4), ListKey::arrowRight, plain, "b", {"b"}, false, KeyAnswer::handled, "c", {"c"}, ""},
        {"grid(4) Left", highlight, ListLayout::grid(4), ListKey::arrowLeft, plain, "b", {"b"}, false, KeyAnswer::handled, "a", {"a"}, ""},
        {"grid(4) Down on the last row stays", highlight, ListLayout::grid(4), ListKey::arrowDown, plain, "h", {"h"}, false, KeyAnswer::handled, "h", {"h"}, ""},
        {"grid(0) Down", highlight, ListLayout::grid(0), ListKey::arrowDown, plain, "b", {"b"}, false, KeyAnswer::handled, "c", {"c"}, ""},
        {"grid(1) Up", highlight, ListLayout::grid(1), ListKey::arrowUp, plain, "b", {"b"}, false, KeyAnswer::handled, "a", {"a"}, ""},
        {"Ctrl+Down", highlight, ListLayout::grid(4), ListKey::arrowDown, command, "b", {"b"}, false, KeyAnswer::handled, "h", {"h"}, ""},
        {"Ctrl+Up", highlight, ListLayout::grid(4), ListKey::arrowUp, command, "f", {"f"}, false, KeyAnswer::handled, "a", {"a"}, ""},
        {"Shift+Down extends a grid row", highlight, ListLayout::grid(4), ListKey::arrowDown, shift, "b", {"b"}, false, KeyAnswer::handled, "f", {"b", "c", "d", "e", "f"}, ""},
        {"plain a", highlight, ListLayout::column(), ListKey::letterA, plain, "b", {"b"}, false, KeyAnswer::ignored, "b", {"b"}, ""},
        {"Ctrl+A takes the tickable rows", ticks, ListLayout::column(), ListKey::letterA, command, "b", {}, false, KeyAnswer::handled, "b", {"a", "b", "d", "e", "f", "g", "h"}, ""},
        {"Ctrl+Shift+A clears", ticks, ListLayout::column(), ListKey::letterA, commandShift, "b", {"a", "b"}, false, KeyAnswer::handled, "b", {}, ""},
        {"Space ticks", ticks, ListLayout::column(), ListKey::space, plain, "b", {}, true, KeyAnswer::handled, "b", {"b"}, ""},
        {"Space on a refused unticked row", ticks, ListLayout::column(), ListKey::space, plain, "c", {}, true, KeyAnswer::handled, "c", {}, ""},
        {"Space on a refused ticked row", ticks, ListLayout::column(), ListKey::space, plain, "c", {"a", "c"}, true, KeyAnswer::handled, "c", {"a"}, ""},
        {"Space in a highlight", highlight, ListLayout::column(), ListKey::space, plain, "b", {"b"}, true, KeyAnswer::handled, "b", {"b"}, "space"},
        {"Space in a highlight without an action", highlight, ListLayout::column(), ListKey::space, plain, "b", {"b"}, false, KeyAnswer::ignored, "b", {"b"}, ""},
        {"Escape on two highlighted rows", highlight, ListLayout::column(), ListKey::escape, plain, "b", {"a", "b"}, false, KeyAnswer::handled, "b", {"b"}, ""},
        {"Escape on one highlighted row", highlight, ListLayout::column(), ListKey::escape, plain, "b", {"b"}, true, KeyAnswer::ignored, "b", {"b"}, ""},
        {"Escape on ticks", ticks, ListLayout::column(), ListKey::escape, plain, "b", {"a", "b"}, true, KeyAnswer::ignored, "b", {"a", "b"}, ""},
        {"Return", highlight, ListLayout::column(), ListKey::returnKey, plain, "b", {"b"}, true, KeyAnswer::handled, "b", {"b"}, "return"},
        {"Return without an action", highlight, ListLayout::column(), ListKey::returnKey, plain, "b", {"b"}, false, KeyAnswer::ignored, "b", {"b"}, ""},
        {"Delete", highlight, ListLayout::column(), ListKey::deleteKey, plain, "b", {"b"}, true, KeyAnswer::handled, "b", {"b"}, "delete"},
        {"Delete without an action", highlight, ListLayout::column(), ListKey::deleteKey, plain, "b", {"b"}, false, KeyAnswer::ignored, "b", {"b"}, ""},
        {"another key", highlight, ListLayout::column(), ListKey::other, command, "b", {"b"}, true, KeyAnswer::ignored, "b", {"b"}, ""},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stays empty when the key writes nothing, which tells an untouched selection from one
        // written back with the same rows.
        std::optional<Selection> written;
        int writes = 0;
        std::string calls;
        ListKeyActions actions;
        // The order of the three is return, delete, space. Without them the actions stay empty,
        // and Return, Delete and a highlight's Space must then be ignored.
        if (c.actions)
            actions = {[&] { calls += "return"; }, [&] { calls += "delete"; }, [&] { calls += "space"; }};
        // The selection handed in is a temporary, so a change can be seen only through the write
        // callback. The row test refuses c alone, which is why Ctrl+A gives seven rows of the
        // eight.
        const auto answer = SelectableKeys::handle<std::string>(
            selectionOf(c.kind, c.current, c.chosen),
            [&](const Selection& s) {
                written = s;
                ++writes;
            },
            c.layout, c.key, c.modifiers, [](const std::string& row) { return row != "c"; }, actions);
        EXPECT_EQ(answer, c.expect);
        // With no write, the starting selection is built again and compared, so ignored keys are
        // also checked for leaving the current row and the chosen rows alone.
        const auto after = written.value_or(selectionOf(c.kind, c.current, c.chosen));
        EXPECT_EQ(after.current, c.expectCurrent);
        EXPECT_EQ(after.selectedRows(), c.expectChosen);
        // Zero is allowed, since a key that is ignored or only calls an action has nothing to
        // write.
        EXPECT_LE(writes, 1) << "a key writes the selection back once";
        // The names are appended, so an action called twice would read "returnreturn" and fail.
        EXPECT_EQ(calls, c.expectCalls);
    }
}

TEST(SelectableKeys, QtKeysStandForTheListsKeys) {
    // Repeats keep their meaning for arrows, A and Delete, while a held Space or Return becomes
    // `other`, so holding it does not tick and untick a row or run the action again. The keypad's
    // Enter is `other` even when freshly pressed.
    const struct {
        const char* name;
        int key;
        // Matters when the key code says nothing: an unknown key whose text is the DEL character
        // still counts as Delete.
        QString text;
        bool autoRepeat;
        ListKey expect;
    } cases[] = {
        {"Backspace", Qt::Key_Backspace, "\b", false, ListKey::deleteKey},
        {"Delete", Qt::Key_Delete, "\x7f", true, ListKey::deleteKey},
        {"the DEL character", Qt::Key_unknown, "\x7f", false, ListKey::deleteKey},
        {"a held arrow", Qt::Key_Down, "", true, ListKey::arrowDown},
        {"a held a", Qt::Key_A, "a", true, ListKey::letterA},
        {"Space", Qt::Key_Space, " ", false, ListKey::space},
        {"a held Space", Qt::Key_Space, " ", true, ListKey::other},
        {"a held Return", Qt::Key_Return, "\r", true, ListKey::other},
        {"Enter", Qt::Key_Enter, "\r", false, ListKey::other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ListSelectionModel::listKeyOf(c.key, c.text, c.autoRepeat), c.expect);
    }
}

TEST(SelectableKeys, AltAndMetaChangeNothing) {
    for (const auto modifiers : {Qt::AltModifier, Qt::MetaModifier}) {
        // A new model for each modifier, so the second pass does not start from the row the first
        // one moved to.
        ListSelectionModel model;
        model.setRows({"a", "b", "c"});
        // Down has to reach b although no row was selected first, so setting the rows must have
        // made a the current one. The 0 is the column count, which a column layout has no use for.
        EXPECT_TRUE(model.handleKey(Qt::Key_Down, modifiers, "", false, "column", 0, {}, {}, {}, {}));
        EXPECT_EQ(model.current(), QVariant("b"));
        // Neither modifier may stand in for Ctrl: A is left unhandled, as it is with no modifier,
        // and does not select all rows.
        EXPECT_FALSE(model.handleKey(Qt::Key_A, modifiers, "a", false, "column", 0, {}, {}, {}, {}));
    }
}

}  // namespace
