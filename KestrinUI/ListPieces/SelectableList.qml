import QtQuick
import KestrinUI

// Gives the list or grid inside it the family's keys over `selection` (a ListSelectionModel the
// caller draws from): arrows move by `layout` ("column", "row" or "grid" with `columns`), Ctrl to
// either end, Shift extends; Ctrl+A takes every row `tickable` admits (so does the Edit menu's
// Select All, which arrives as the same key), Ctrl+Shift+A clears; Space ticks in a ticks list,
// else does `spaceAction`; Return does `returnAction`, Backspace and Delete `deleteAction`; Escape
// clears a highlight of two or more rows. Keys it does not take go on to other handlers. `focused`
// follows the keyboard focus and gives it when set; no focus frame is drawn.
FocusScope {
    id: root

    property ListSelectionModel selection
    property bool focused: false
    property var tickable: row => true
    property var returnAction
    property var deleteAction
    property var spaceAction
    property string layout: "column"
    property int columns: 1

    activeFocusOnTab: true
    onActiveFocusChanged: focused = activeFocus
    onFocusedChanged: {
        if (focused && !activeFocus)
            forceActiveFocus()
        else if (!focused && activeFocus)
            focus = false
    }

    // Claimed ahead of the window's shortcuts, so that the Edit menu offers Select All here.
    Keys.onShortcutOverride: event => {
        event.accepted = root.selection !== null && event.key === Qt.Key_A
            && event.modifiers === Qt.ControlModifier
    }
    Keys.onPressed: event => {
        event.accepted = root.selection !== null
            && root.selection.handleKey(event.key, event.modifiers, event.text, event.isAutoRepeat, root.layout,
                                        root.columns, root.tickable, root.returnAction, root.deleteAction,
                                        root.spaceAction)
    }
}
