#pragma once
#include <functional>

#include "KestrinKit/Lists/ListSelection.h"
#include "KestrinUI/ListPieces/ListLayout.h"

namespace kestrin::ui {

// The keys a selectable list answers. `letterA` is the "a" key whatever its case; `deleteKey` is
// Backspace, Delete or the DEL character.
enum class ListKey {
    arrowUp,
    arrowDown,
    arrowLeft,
    arrowRight,
    letterA,
    space,
    returnKey,
    deleteKey,
    escape,
    other
};

// Of a key press only Shift (extending) and Ctrl (the family's Command: ends, select all) count;
// Alt and Meta change nothing.
struct ListKeyModifiers {
    bool shift = false;
    bool command = false;
};

// A key the list took stops there; one it ignored goes on to other handlers (a default button, a
// text field).
enum class KeyAnswer { handled, ignored };

// What the caller does on Return, the delete keys and a Space that ticks nothing; each optional.
struct ListKeyActions {
    std::function<void()> onReturn;
    std::function<void()> onDelete;
    std::function<void()> onSpace;
};

// The family's keyboard behaviour of a list or grid, on the caller's ListSelection: arrows move or
// extend (with Ctrl to either end), Ctrl+A selects every tickable row, Ctrl+Shift+A clears, Space
// ticks the current row of a ticks list, Escape clears a highlight of two or more rows. A handled
// key that changes the selection writes the whole value back once.
namespace SelectableKeys {

template <typename Row>
KeyAnswer handle(ListSelection<Row> selection, const std::function<void(const ListSelection<Row>&)>& write,
                 const ListLayout& layout, ListKey key, ListKeyModifiers modifiers,
                 const std::function<bool(const Row&)>& tickable, const ListKeyActions& actions) {
    using Kind = typename ListSelection<Row>::Kind;
    const auto call = [](const std::function<void()>& action) {
        if (!action) return KeyAnswer::ignored;
        action();
        return KeyAnswer::handled;
    };
    const auto arrowOf = [](ListKey k) -> std::optional<Arrow> {
        switch (k) {
            case ListKey::arrowUp:
                return Arrow::up;
            case ListKey::arrowDown:
                return Arrow::down;
            case ListKey::arrowLeft:
                return Arrow::left;
            case ListKey::arrowRight:
                return Arrow::right;
            default:
                return std::nullopt;
        }
    };
    if (const auto arrow = arrowOf(key)) {
        const auto step = layout.step(*arrow);
        if (!step) return KeyAnswer::ignored;
        if (modifiers.command)
            selection.selectEnd(*step < 0, modifiers.shift);
        else
            selection.move(*step, modifiers.shift);
        write(selection);
        return KeyAnswer::handled;
    }
    switch (key) {
        case ListKey::letterA:
            if (!modifiers.command) return KeyAnswer::ignored;
            if (modifiers.shift)
                selection.clear();
            else
                selection.selectAll(tickable);
            write(selection);
            return KeyAnswer::handled;
        case ListKey::space:
            if (selection.kind() == Kind::ticks && selection.current) {
                // A ticked row can always be unticked, even one that could not be ticked now.
                const Row row = *selection.current;
                if (tickable(row) || selection.selected.contains(row)) {
                    selection.toggle(row);
                    write(selection);
                }
                return KeyAnswer::handled;
            }
            return call(actions.onSpace);
        case ListKey::returnKey:
            return call(actions.onReturn);
        case ListKey::deleteKey:
            return call(actions.onDelete);
        case ListKey::escape:
            if (selection.kind() != Kind::highlight || selection.selected.size() < 2)
                return KeyAnswer::ignored;
            selection.clear();
            write(selection);
            return KeyAnswer::handled;
        default:
            return KeyAnswer::ignored;
    }
}

}  // namespace SelectableKeys

}  // namespace kestrin::ui
