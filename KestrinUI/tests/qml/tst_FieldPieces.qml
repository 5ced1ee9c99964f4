import QtQuick
import QtTest
import KestrinUI

TestCase {
    id: testCase
    name: "FieldPieces"
    when: windowShown
    // A test case is hidden by default; input reaches only what is shown.
    visible: true
    width: 600
    height: 400

    Component { id: field; GlassField { width: 200; prompt: "Name" } }
    Component { id: tickBox; TickBox { label: "Row" } }
    Component { id: tickStyle; TickBoxStyle { text: "Keep" } }
    Component { id: keyCap; KeyCap {} }
    Component { id: stepper; GlassStepper { title: "Copies"; from: 0; to: 100; value: 50; stepSize: 10 } }
    Component { id: menuChip; MenuChip { title: "Sort"; options: ["Name", "Size", "Date"]; selection: "Size" } }
    Component { id: signalSpy; SignalSpy {} }

    function test_clearButtonShowsWhileThereIsText() {
        const f = createTemporaryObject(field, testCase)
        const clear = findChild(f, "clear")
        compare(clear.visible, false)
        mouseClick(findChild(f, "input"))
        keyClick(Qt.Key_A)
        compare(f.text, "a")
        compare(clear.visible, true)
        compare(clear.Accessible.name, "Clear shortcut")
        mouseClick(clear)
        compare(f.text, "")
        compare(clear.visible, false)
    }

    function test_returnSubmitsAndThePromptNamesTheField() {
        const f = createTemporaryObject(field, testCase)
        const submits = createTemporaryObject(signalSpy, testCase, {target: f, signalName: "submit"})
        const input = findChild(f, "input")
        compare(input.Accessible.name, "Name")
        f.label = "Full name"
        compare(input.Accessible.name, "Full name")
        mouseClick(input)
        keyClick(Qt.Key_B)
        keyClick(Qt.Key_Return)
        compare(submits.count, 1)
    }

    function test_focusLightsTheBorderAndAnOutsideBindingDrivesIt() {
        const f = createTemporaryObject(field, testCase)
        const border = findChild(f, "border")
        compare(border.border.width, 1)
        compare(border.border.color, Surface.fillEdge)
        mouseClick(findChild(f, "input"))
        compare(border.border.width, 1.5)

        const driven = createTemporaryObject(field, testCase, {y: 60})
        const drivenBorder = findChild(driven, "border")
        driven.outsideFocus = true
        compare(findChild(driven, "input").activeFocus, true)
        compare(drivenBorder.border.width, 1.5)
        const accent = driven.Environment.accentTop
        compare(drivenBorder.border.color, Qt.rgba(accent.r, accent.g, accent.b, 0.8))
        mouseClick(findChild(f, "input"))
        compare(driven.outsideFocus, false)
        compare(drivenBorder.border.width, 1)
    }

    function test_kindsChangeEchoOrFontOnly() {
        const secure = createTemporaryObject(field, testCase, {kind: GlassField.Secure})
        compare(findChild(secure, "input").echoMode, TextInput.Password)
        const mono = createTemporaryObject(field, testCase, {kind: GlassField.Monospaced})
        compare(findChild(mono, "input").echoMode, TextInput.Normal)
        compare(findChild(mono, "input").font.family, Fonts.monospaced13.family)
    }

    function test_disabledTickBoxNeverToggles() {
        const box = createTemporaryObject(tickBox, testCase, {enabled: false})
        const toggles = createTemporaryObject(signalSpy, testCase, {target: box, signalName: "toggle"})
        mouseClick(box)
        compare(toggles.count, 0)
        compare(box.tickState, TickBoxMark.Off)
        box.enabled = true
        mouseClick(box)
        compare(toggles.count, 1)
        // The box never changes its own state: the caller does.
        compare(box.tickState, TickBoxMark.Off)
    }

    function test_mixedReadsSomeTickedAndIsNotChecked() {
        const box = createTemporaryObject(tickBox, testCase, {tickState: TickBoxMark.Mixed})
        compare(box.Accessible.description, "Some ticked")
        compare(box.Accessible.checked, false)
        compare(findChild(box, "bar").visible, true)
        compare(findChild(box, "check").visible, false)
        box.tickState = TickBoxMark.On
        compare(box.Accessible.description, "Ticked")
        compare(box.Accessible.checked, true)
    }

    function test_tickBoxStyleTogglesFromItsLabel() {
        const toggle = createTemporaryObject(tickStyle, testCase)
        mouseClick(toggle, toggle.width - 3, toggle.height / 2)
        compare(toggle.checked, true)
        compare(toggle.Accessible.description, Copy.text("switch.on"))
        const bare = createTemporaryObject(tickStyle, testCase, {labelsHidden: true, y: 40})
        compare(bare.width, 17)
        mouseClick(bare)
        compare(bare.checked, true)
    }

    function test_keyCapIsSquareForOneLetterAndWidensOnOneLine() {
        const one = createTemporaryObject(keyCap, testCase, {text: "K"})
        compare(one.width, 20)
        compare(one.height, 20)
        const wide = createTemporaryObject(keyCap, testCase, {text: "Control + Option + Space"})
        verify(wide.width > 100)
        compare(wide.height, 20)
    }

    function test_stepperButtonsAndArrowsStayInsideTheRange() {
        const s = createTemporaryObject(stepper, testCase, {value: 0})
        const minus = findChild(s, "minus")
        compare(minus.enabled, false)
        mouseClick(minus)
        compare(s.value, 0)
        mouseClick(findChild(s, "plus"))
        compare(s.value, 10)
        compare(findChild(s, "shown").text, "10")
        s.forceActiveFocus()
        keyClick(Qt.Key_Right)
        compare(s.value, 20)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Left)
        compare(s.value, 0)
        keyClick(Qt.Key_Down)
        compare(s.value, 0)
        s.value = -35
        keyClick(Qt.Key_Up)
        compare(s.value, 0)
        s.Accessible.increaseAction()
        compare(s.value, 10)
        compare(s.Accessible.role, Accessible.SpinBox)
    }

    function test_typedStepperLetsLeftAndRightMoveTheCursorAndClampsWhatIsTyped() {
        const s = createTemporaryObject(stepper, testCase, {typed: true})
        const input = findChild(s, "field")
        compare(input.width, 35)
        mouseClick(input)
        compare(input.activeFocus, true)
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Right)
        compare(s.value, 50)
        keyClick(Qt.Key_Up)
        compare(s.value, 60)
        input.selectAll()
        keyClick(Qt.Key_1)
        keyClick(Qt.Key_0)
        keyClick(Qt.Key_0)
        keyClick(Qt.Key_0)
        keyClick(Qt.Key_Return)
        compare(s.value, 100)
        compare(input.text, "100")
        s.Accessible.increaseAction()
        compare(s.value, 100)
        s.value = 0
        s.Accessible.decreaseAction()
        compare(s.value, 0)
        s.from = -1000
        s.to = 5
        compare(input.width, 53)
    }

    function test_menuChipShowsTheSelectionAndPicksFromItsMenu() {
        const chip = createTemporaryObject(menuChip, testCase)
        compare(findChild(chip, "name").text, "Size")
        const menu = findChild(chip, "menu")
        mouseClick(chip)
        tryCompare(menu, "opened", true)
        compare(menu.count, 3)
        compare(menu.itemAt(1).checked, true)
        compare(menu.itemAt(0).checked, false)
        tryVerify(() => menu.itemAt(2).y > menu.itemAt(1).y)
        mouseClick(menu.itemAt(2))
        compare(chip.selection, "Date")
        compare(findChild(chip, "name").text, "Date")
    }

    function test_narrowMenuChipCutsItsTextAndKeepsTheChevron() {
        const chip = createTemporaryObject(menuChip, testCase, {options: ["A very long option name"],
                                                                 selection: "A very long option name"})
        chip.width = 80
        const name = findChild(chip, "name")
        const chevron = findChild(chip, "chevron")
        compare(name.truncated, true)
        compare(name.lineCount, 1)
        verify(chevron.x + chevron.width <= chip.contentItem.width)
        verify(name.x + name.width <= chevron.x)
    }

    function test_menuChipItemsFlattenHeadersAndDisabledOptions() {
        const chip = createTemporaryObject(menuChip, testCase, {
            sections: [{header: "Common", options: ["Name", "Size"]}, {header: "Empty", options: []},
                       {header: undefined, options: ["Date"]}],
            disabled: o => o === "Size"})
        compare(chip.items.map(i => i.kind), ["header", "option", "option", "divider", "divider", "option"])
        compare(chip.items[2].enabled, false)
        chip.selection = "Elsewhere"
        compare(chip.items.filter(i => i.checked).length, 0)
        compare(findChild(chip, "name").text, "Elsewhere")
    }
}
