import QtQuick
import QtTest
import KestrinUI
import Porvalis

TestCase {
    id: testCase
    name: "BottomBar"
    when: windowShown
    visible: true
    width: 600
    height: 200

    Component { id: barComponent; BottomBar { width: 600 } }

    function findNamed(item, name) {
        if (item.objectName === name) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found) return found
        }
        return null
    }

    function test_withoutAButtonTheRowKeeps34() {
        const bar = createTemporaryObject(barComponent, testCase, {line: "Apps install to ~/Applications."})
        const row = findNamed(bar, "barRow")
        verify(!findNamed(bar, "barButton").visible)
        compare(row.height, 34)
    }

    function test_itsButtonsUseThePearlAccentAndPressOnce() {
        let presses = 0
        const bar = createTemporaryObject(barComponent, testCase,
                                          {line: "2 of 3 installed", press: () => ++presses})
        bar.button = FakeCards.barButton("updateAll", 3, "")
        const button = findNamed(bar, "barButton")
        verify(button.visible)
        compare(button.text, "Update All (3)")
        verify(button.prominent)
        compare(button.Environment.accent.name, "pearl")
        verify(!Qt.colorEqual(button.Environment.accentTop, testCase.Environment.accentTop))
        const line = findNamed(bar, "barLine")
        compare(button.x - (line.x + line.width), 40, "16, at least 8, then 16 between line and button")
        waitForRendering(bar)
        mouseClick(button)
        compare(presses, 1)
    }

    function test_openCarriesTheName() {
        const bar = createTemporaryObject(barComponent, testCase)
        bar.button = FakeCards.barButton("open", 0, "Velvik")
        compare(findNamed(bar, "barButton").text, "Open Velvik")
    }
}
