import QtQuick
import QtTest
import KestrinUI

TestCase {
    id: testCase
    name: "TickTable"
    when: windowShown
    // A test case is hidden by default; input reaches only what is shown.
    visible: true
    width: 300
    height: 200

    property var made: []

    function kindOf(rowId) {
        return Number(rowId.slice(1)) % 2 ? "odd" : "even"
    }

    function ids(count) {
        const rows = []
        for (let i = 0; i < count; ++i)
            rows.push({ id: "r" + i, kind: i % 2 ? "odd" : "even", height: 20 })
        return rows
    }

    Component {
        id: rowContent
        Item {
            property string rowId
            property var revision
            // The kind of the first row shown: a recycled row view keeps its kind.
            property string firstKind
            objectName: "row " + rowId
            onRowIdChanged: if (!firstKind) firstKind = testCase.kindOf(rowId)
            Component.onCompleted: testCase.made.push(this)
        }
    }

    // The table inside an item that records the keys the table lets through.
    Component {
        id: windowComponent
        Item {
            property alias table: table
            property var passed: []
            width: 300
            height: 200
            Keys.onPressed: event => {
                if (![Qt.Key_Shift, Qt.Key_Control, Qt.Key_Alt, Qt.Key_Meta].includes(event.key))
                    passed.push(event.key)
            }

            TickTable {
                id: table
                anchors.fill: parent
                rowHeight: 20
                kinds: ["even", "odd"]
                content: rowContent
            }
        }
    }

    // A caller that holds the chosen id itself, bound both ways.
    Component {
        id: callerComponent
        Item {
            property alias table: table
            property var current: "r2"
            width: 300
            height: 200
            TickTable {
                id: table
                anchors.fill: parent
                rowHeight: 20
                content: rowContent
                rows: testCase.ids(5)
                Binding on chosen { value: current }
                onChosenChanged: if (current !== chosen) current = chosen
            }
        }
    }

    SignalSpy { id: opens; signalName: "open" }
    SignalSpy { id: ticks; signalName: "tick" }
    SignalSpy { id: resets; signalName: "modelReset" }

    function make(rows) {
        const holder = createTemporaryObject(windowComponent, testCase)
        holder.table.rows = rows
        holder.table.forceActiveFocus()
        tryCompare(list(holder.table), "count", rows.length)
        tryVerify(() => list(holder.table).contentHeight > 0)
        opens.clear()
        opens.target = holder.table
        ticks.clear()
        ticks.target = holder.table
        return holder
    }

    function list(table) {
        return findChild(table, "tickTableList")
    }

    function test_onlyRowsOnScreenHaveDelegates() {
        made = []
        const table = make(ids(10000)).table
        const delegates = list(table).contentItem.children.length
        verify(delegates > 0 && delegates < 60, "delegates made: " + delegates)
        table.scrollTo = "r5000"
        tryVerify(() => findChild(table, "row r5000") !== null)
        verify(findChild(table, "row r0") === null)
        table.scrollTo = "r30"
        tryVerify(() => findChild(table, "row r30") !== null)
        for (const row of made.filter(row => row && row.rowId))
            compare(kindOf(row.rowId), row.firstKind, "rows of a kind recycle only their kind's views")
    }

    function test_fewerRowsOfFixedHeightNeedNoReset() {
        const table = make(ids(10)).table
        resets.clear()
        resets.target = list(table).model
        table.chosen = "r8"
        table.rows = ids(3)
        tryCompare(list(table), "count", 3)
        compare(resets.count, 0)
        compare(table.chosen, "r8", "the caller's choice stays while its row is gone")
        tryVerify(() => findChild(table, "row r2") !== null)
    }

    function test_refillShowsNewIdsInTheLiveRows() {
        const table = make(ids(3)).table
        tryVerify(() => findChild(table, "row r0") !== null)
        const first = findChild(table, "row r0")
        table.rows = [{ id: "x", kind: "even", height: 20 }, { id: "y", kind: "odd", height: 20 },
                      { id: "z", kind: "even", height: 20 }]
        table.revision = 7
        tryCompare(first, "rowId", "x")
        compare(first.revision, 7)
    }

    function test_clicksChooseAndDoubleClicksOpen() {
        const table = make(ids(3)).table
        mouseClick(list(table), 50, 30)
        compare(table.chosen, "r1")
        mouseDoubleClickSequence(list(table), 50, 50)
        compare(opens.count, 1)
        compare(opens.signalArguments[0][0], "r2")
        mouseClick(list(table), 50, 150)
        compare(table.chosen, undefined, "a click below the rows chooses none")
    }

    function test_theChosenIdIsBoundBothWays() {
        const caller = createTemporaryObject(callerComponent, testCase)
        const table = caller.table
        tryVerify(() => list(table).contentHeight > 0)
        tryCompare(list(table).model, "selectedRow", 2)
        mouseClick(list(table), 50, 10)
        compare(caller.current, "r0")
        caller.current = "r4"
        compare(table.chosen, "r4")
        tryCompare(list(table).model, "selectedRow", 4)
    }

    function test_withoutSelectingClicksAndArrowsLeaveTheChoice() {
        const table = make(ids(3)).table
        table.selects = false
        table.chosen = "r1"
        wait(0)
        mouseClick(list(table), 50, 50)
        keyClick(Qt.Key_Down)
        compare(table.chosen, "r1")
        keyClick(Qt.Key_Space)
        compare(ticks.signalArguments[0][0], "r1")
        mouseDoubleClickSequence(list(table), 50, 10)
        compare(opens.signalArguments[0][0], "r0")
    }

    function test_keys() {
        const holder = make(ids(3))
        const table = holder.table
        keyClick(Qt.Key_Up)
        compare(table.chosen, "r0", "Up with nothing chosen chooses the first row")
        keyClick(Qt.Key_Down, Qt.ShiftModifier)
        compare(table.chosen, "r1")
        keyClick(Qt.Key_Space)
        keyClick(Qt.Key_Return, Qt.ShiftModifier)
        keyClick(Qt.Key_Enter, Qt.KeypadModifier)
        compare(ticks.signalArguments[0][0], "r1")
        compare(opens.count, 2)
        compare(holder.passed, [])

        keyClick(Qt.Key_Down, Qt.ControlModifier)
        keyClick(Qt.Key_Return, Qt.MetaModifier)
        keyClick(Qt.Key_Down, Qt.AltModifier)
        compare(holder.passed, [Qt.Key_Down, Qt.Key_Return, Qt.Key_Down])
        compare(table.chosen, "r1")
        compare(opens.count, 2)
    }

    function test_aHeldArrowKeepsMoving() {
        const table = make(ids(30)).table
        for (let i = 0; i < 20; ++i)
            keyPress(Qt.Key_Down)
        keyRelease(Qt.Key_Down)
        compare(table.chosen, "r19")
        verify(findChild(table, "row r19") !== null, "the chosen row is scrolled into view")
    }
}
