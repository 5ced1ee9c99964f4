import QtQuick
import QtTest
import KestrinUI

TestCase {
    id: testCase
    name: "SelectableList"
    when: windowShown
    // A test case is hidden by default; input reaches only what is shown.
    visible: true
    width: 300
    height: 200

    // A grid of a to h, four to a row, inside an item that records the keys the list lets through.
    Component {
        id: windowComponent
        Item {
            property alias list: list
            property alias selection: selection
            property var passed: []
            width: 300
            height: 200
            Keys.onPressed: event => {
                if (![Qt.Key_Shift, Qt.Key_Control, Qt.Key_Alt, Qt.Key_Meta].includes(event.key))
                    passed.push(event.key)
            }

            ListSelectionModel {
                id: selection
                rows: ["a", "b", "c", "d", "e", "f", "g", "h"]
            }
            SelectableList {
                id: list
                anchors.fill: parent
                selection: selection
                layout: "grid"
                columns: 4
                tickable: row => row !== "c"
            }
            Item {
                objectName: "elsewhere"
                activeFocusOnTab: true
            }
        }
    }
    Component { id: menuBar; StandardMenuBar { name: "Porvalis" } }

    function make() {
        const holder = createTemporaryObject(windowComponent, testCase)
        holder.list.focused = true
        verify(holder.list.activeFocus)
        return holder
    }

    function test_arrowsMoveByTheGrid() {
        const holder = make()
        const selection = holder.selection
        keyClick(Qt.Key_Down)
        compare(selection.current, "e")
        keyClick(Qt.Key_Right)
        compare(selection.current, "f")
        keyClick(Qt.Key_Up, Qt.ControlModifier)
        compare(selection.current, "a")
        keyClick(Qt.Key_Down, Qt.ShiftModifier)
        compare(selection.selected, ["a", "b", "c", "d", "e"])
        keyClick(Qt.Key_Escape)
        compare(selection.selected, ["e"])
        keyClick(Qt.Key_Escape)
        keyClick(Qt.Key_A)
        compare(holder.passed, [Qt.Key_Escape, Qt.Key_A], "one highlighted row and a plain a go on")
    }

    function test_aColumnLeavesTheSideArrows() {
        const holder = make()
        holder.list.layout = "column"
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Right)
        compare(holder.passed, [Qt.Key_Left, Qt.Key_Right])
        keyClick(Qt.Key_Down, Qt.AltModifier)
        compare(holder.selection.current, "b")
        for (let i = 0; i < 4; ++i)
            keyPress(Qt.Key_Down)
        keyRelease(Qt.Key_Down)
        compare(holder.selection.current, "f", "a held arrow keeps moving")
    }

    function test_selectAllTakesTheTickableRows() {
        const holder = make()
        const selection = holder.selection
        selection.kind = ListSelectionModel.Ticks
        const bar = createTemporaryObject(menuBar, testCase)
        const edit = bar.menuAt(1)
        bar.fill(edit)
        compare(edit.itemAt(6).text, "Select All")
        edit.itemAt(6).triggered()
        compare(selection.selected, ["a", "b", "d", "e", "f", "g", "h"])
        keyClick(Qt.Key_A, Qt.ControlModifier | Qt.ShiftModifier)
        compare(selection.selected, [])
        keyClick(Qt.Key_A, Qt.ControlModifier)
        compare(selection.selected.length, 7, "the key works as the menu does")
    }

    function test_spaceReturnAndDelete() {
        const holder = make()
        const list = holder.list
        const selection = holder.selection
        let returns = 0
        let deletes = 0
        list.returnAction = () => ++returns
        keyClick(Qt.Key_Space)
        keyClick(Qt.Key_Return)
        keyClick(Qt.Key_Backspace)
        compare(returns, 1)
        compare(holder.passed, [Qt.Key_Space, Qt.Key_Backspace], "without their actions the keys go on")

        list.deleteAction = () => ++deletes
        for (let i = 0; i < 3; ++i)
            keyPress(Qt.Key_Delete)
        keyRelease(Qt.Key_Delete)
        compare(deletes, 3)

        selection.kind = ListSelectionModel.Ticks
        keyClick(Qt.Key_Space)
        compare(selection.selected, ["a"])
        keyClick(Qt.Key_Space)
        compare(selection.selected, [])
    }

    function test_focusIsBoundBothWays() {
        const holder = make()
        findChild(holder, "elsewhere").forceActiveFocus()
        compare(holder.list.focused, false)
        holder.list.focused = true
        verify(holder.list.activeFocus)
        holder.list.focused = false
        verify(!holder.list.activeFocus)
    }
}
