import QtQuick
import QtTest
import KestrinUI

TestCase {
    id: testCase
    name: "Wells"
    when: windowShown
    visible: true
    width: 400
    height: 300

    Component { id: datePicker; GlassDatePicker { title: "Due" } }
    Component { id: colorWell; GlassColorWell { title: "Tint" } }

    function test_arrowsAndDigitsEditTheCallersDate() {
        const picker = createTemporaryObject(datePicker, testCase, {selection: new Date(2026, 0, 31)})
        const model = findChild(picker, "model")
        const fields = model.segments.map(s => s.field)
        compare(fields.length, 3)
        const month = fields.indexOf(DateFieldModel.Month)
        mouseClick(findChild(picker, "segment" + month))
        verify(picker.activeFocus)
        keyClick(Qt.Key_Up)
        compare(picker.selection.getMonth(), 1)
        compare(picker.selection.getDate(), 28, "the day stays within February")
        const day = fields.indexOf(DateFieldModel.Day)
        mouseClick(findChild(picker, "segment" + day))
        keyClick(Qt.Key_1)
        keyClick(Qt.Key_5)
        compare(picker.selection.getDate(), 15)

        picker.time = true
        compare(model.segments.length, 5)
        picker.earliest = new Date(2026, 1, 10)
        mouseClick(findChild(picker, "segment" + day))
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        compare(picker.selection.getDate(), 10, "never before the earliest")
    }

    function test_onlyTheLastWellToOpenThePanelFollowsIt() {
        const first = createTemporaryObject(colorWell, testCase, {selection: "#ff0000"})
        const second = createTemporaryObject(colorWell, testCase, {x: 60, selection: "#00ff00", supportsOpacity: true})
        mouseClick(first)
        compare(ColorPanel.showsAlpha, false)
        ColorPanel.pick("#0000ff")
        compare(first.selection, "#0000ff")
        // The panel lies over the window: put it away before reaching the other well.
        keyClick(Qt.Key_Escape)
        mouseClick(second)
        compare(ColorPanel.showsAlpha, true)
        compare(ColorPanel.color, "#00ff00")
        ColorPanel.pick("#ffff00")
        compare(second.selection, "#ffff00")
        compare(first.selection, "#0000ff")
        second.destroy()
        wait(0)
        ColorPanel.pick("#ffffff")
        compare(first.selection, "#0000ff", "a closed well leaves no current link")
    }
}
