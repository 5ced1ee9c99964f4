import QtQuick
import QtTest
import KestrinUI

// Selectable text under real clicks and keys: a click leaves the focus where it was, a selection
// takes it, and Ctrl+C copies what is selected.
TestCase {
    id: testCase
    name: "SelectableText"
    when: windowShown
    visible: true
    width: 480
    height: 260

    Component {
        id: scene
        Item {
            width: 480
            height: 240
            property alias before: before
            property alias text: text
            property alias after: after
            property alias paster: paster
            PillButton { id: before; text: "Before" }
            SelectableText { id: text; y: 40; width: 400; text: "/home/ana/Applications/Velvik Draw.app" }
            PillButton { id: after; y: 90; text: "After" }
            // Reads the clipboard back.
            TextInput { id: paster; y: 150; width: 300; height: 20 }
        }
    }

    function clipboardText(made) {
        made.paster.text = ""
        made.paster.paste()
        return made.paster.text
    }

    // The middle of the word at `index` in `text`.
    function wordPoint(text, index) {
        const first = text.positionToRectangle(index)
        return Qt.point(first.x + first.width, first.y + first.height / 2)
    }

    function init() {
        testCase.Window.window.requestActivate()
        tryVerify(() => testCase.Window.window.active)
    }

    function test_aClickLeavesTheFocusAndASelectionTakesIt() {
        const made = createTemporaryObject(scene, testCase)
        made.before.forceActiveFocus(Qt.TabFocusReason)
        verify(made.before.activeFocus)

        mouseClick(made.text, 4, made.text.height / 2)
        verify(made.before.activeFocus, "a click selects nothing and keeps the focus where it was")
        compare(made.text.selectedText, "")

        const word = made.text.text.indexOf("Velvik")
        const at = wordPoint(made.text, word)
        mouseDoubleClickSequence(made.text, at.x, at.y)
        compare(made.text.selectedText, "Velvik")
        verify(made.text.activeFocus, "the selection takes the focus")
        verify(!made.before.activeFocus)
        verify(!findChild(made.before, "focusRing").visible, "the button no longer shows the focus")

        keyClick(Qt.Key_C, Qt.ControlModifier)
        compare(clipboardText(made), "Velvik")
        keyClick(Qt.Key_A, Qt.ControlModifier)
        compare(made.text.selectedText, made.text.text)
        keyClick(Qt.Key_C, Qt.ControlModifier)
        compare(clipboardText(made), made.text.text)

    }

    property int quits: 0
    property int escapes: 0
    Shortcut { sequence: "Ctrl+Q"; onActivated: testCase.quits += 1 }
    Shortcut { sequence: "Escape"; onActivated: testCase.escapes += 1 }

    // Holding the focus, the text takes Copy and Select All and leaves every other key to the
    // window's shortcuts.
    function test_theWindowsShortcutsWorkWhileTheTextHoldsTheFocus() {
        const made = createTemporaryObject(scene, testCase)
        mouseDrag(made.text, 2, made.text.height / 2, made.text.contentWidth, 0)
        verify(made.text.activeFocus)
        testCase.quits = 0
        testCase.escapes = 0
        keyClick(Qt.Key_Q, Qt.ControlModifier)
        keyClick(Qt.Key_Escape)
        compare(testCase.quits, 1)
        compare(testCase.escapes, 1)
        keyClick(Qt.Key_C, Qt.ControlModifier)
        compare(clipboardText(made), made.text.selectedText)
    }

    // From the text, Tab goes on to the control after it and Shift+Tab back to the one before it.
    function test_tabGoesOnFromTheText_data() {
        return [{ tag: "Tab", key: Qt.Key_Tab, modifiers: Qt.NoModifier, to: "after" },
                { tag: "Shift+Tab", key: Qt.Key_Backtab, modifiers: Qt.ShiftModifier, to: "before" }]
    }

    function test_tabGoesOnFromTheText(data) {
        const made = createTemporaryObject(scene, testCase)
        const word = made.text.text.indexOf("Draw")
        const at = wordPoint(made.text, word)
        mouseDoubleClickSequence(made.text, at.x, at.y)
        verify(made.text.activeFocus)
        keyClick(data.key, data.modifiers)
        verify(made[data.to].activeFocus)
        verify(findChild(made[data.to], "focusRing").visible)
    }

    // Dragging selects as well, and the text cannot be changed.
    function test_aDragSelectsAndTypingChangesNothing() {
        const made = createTemporaryObject(scene, testCase)
        const shown = made.text.text
        mouseDrag(made.text, 2, made.text.height / 2, made.text.contentWidth, 0)
        verify(made.text.selectedText.length > shown.length / 2, "selected: " + made.text.selectedText)
        verify(made.text.activeFocus)
        keyClick(Qt.Key_X)
        keyClick(Qt.Key_Backspace)
        keyClick(Qt.Key_V, Qt.ControlModifier)
        compare(made.text.text, shown)
    }
}
