import QtQuick
import KestrinUI

// Text the user may select and copy but not change (a path, an address, a report), shown as given.
// A click leaves the keyboard focus where it was, as on the controls; once the user selects in it,
// the text takes the focus, so that Ctrl+C and the Edit menu's Copy reach the selection. It is no
// Tab stop; holding the focus, it passes Tab and Shift+Tab on to the controls around it.
TextEdit {
    id: root

    textFormat: TextEdit.PlainText
    readOnly: true
    selectByMouse: true
    activeFocusOnPress: false
    selectionColor: root.Environment.accentTop
    selectedTextColor: Ink.onAccent

    onSelectedTextChanged: {
        if (root.selectedText !== "" && !root.activeFocus)
            root.forceActiveFocus(Qt.MouseFocusReason)
    }

    // Copy and Select All reach the text and the Edit menu offers them; the window's shortcuts and
    // Escape still work while the text holds the focus.
    ReadOnlyTextKeys {
        text: root
    }

    // The selection a middle click pastes is the text as the user reads it too.
    PlainSelection {
        text: root
    }

    // Not a Tab stop, so Qt's Tab would start again from the window's first control: it goes on
    // from here instead, as from a control standing where the text stands.
    function moveFocus(forward) {
        const next = root.nextItemInFocusChain(forward)
        if (next && next !== root)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }
    Keys.onTabPressed: moveFocus(true)
    Keys.onBacktabPressed: moveFocus(false)
}
