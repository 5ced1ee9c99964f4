import QtQuick
import QtTest
import KestrinUI

TestCase {
    name: "WindowPieces"
    when: windowShown
    visible: true
    width: 700
    height: 300

    Component { id: stepDots; StepDots {} }
    Component {
        id: footer
        WindowFooter {
            Rectangle { objectName: "inside"; implicitWidth: 100; implicitHeight: 20; width: 100; height: 20 }
        }
    }
    Component { id: toolRow; OverflowToolRow {} }
    Component { id: rowIcon; RowIconButton {} }
    Component { id: menuBarCard; MenuBarIconCard { width: 500 } }
    Component { id: windowButtons; WindowButtons {} }

    function findNamed(item, name) {
        if (item.objectName === name) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found) return found
        }
        return null
    }

    function tools(titles, ran, disabled) {
        return titles.map(t => ({title: t, symbol: "folder", enabled: t !== disabled, run: () => ran.push(t)}))
    }

    function test_windowButtonsSpeakTheKitsTexts() {
        const buttons = createTemporaryObject(windowButtons, this)
        compare(findNamed(buttons, "close").Accessible.name, Copy.text("menu.close"))
        compare(findNamed(buttons, "minimise").Accessible.name, Copy.text("menu.minimize"))
        verify(Copy.text("menu.close") !== "close")
    }

    function test_stepDotsShowTheSteps() {
        const dots = createTemporaryObject(stepDots, this, {count: 3, current: 1})
        dots.Environment.reduceMotionOverride = true
        compare(dots.anim, null)
        const first = findNamed(dots, "dot0"), second = findNamed(dots, "dot1"), third = findNamed(dots, "dot2")
        compare([first.width, second.width, third.width], [7, 22, 7])
        compare(first.color, Ink.secondary)
        compare(third.color, Surface.fillStrong)
        compare(second.children[0].opacity, 1)
        compare(dots.Accessible.name, Copy.text("onboarding.stepOf", [2, 3]))
        dots.current = 2
        compare(third.width, 22)
        compare(second.color, Ink.secondary)
        compare(dots.Accessible.name, Copy.text("onboarding.stepOf", [3, 3]))
    }

    function test_stepDotsSpringUnlessReduced() {
        const dots = createTemporaryObject(stepDots, this, {count: 2, current: 0})
        dots.Environment.reduceMotionOverride = false
        verify(dots.anim !== null)
        dots.current = 1
        const second = findNamed(dots, "dot1")
        verify(second.width < 22)
        tryCompare(second, "width", 22)
    }

    function test_footerPadsAtLeast18() {
        const bar = createTemporaryObject(footer, this, {padding: 10, divider: false})
        compare(bar.implicitWidth, 100 + 2 * 18)
        compare(bar.implicitHeight, 20 + 18)
        compare(findNamed(bar, "hairline").visible, false)
        bar.divider = true
        bar.padding = 24
        compare(bar.implicitHeight, 18 + 20 + 24)
        compare(findNamed(bar, "hairline").visible, true)
        compare(findNamed(bar, "inside").mapToItem(bar, 0, 0), Qt.point(24, 18))
    }

    function test_toolRowPutsTheRestIntoMore() {
        const ran = []
        const row = createTemporaryObject(toolRow, this, {width: 680, tools: tools(["Refresh", "Reveal", "Remove"], ran, "Reveal"),
                                                          pinned: tools(["Info"], ran)})
        const more = findNamed(row, "more")
        compare(row.fitted, 3)
        compare(more.visible, false)

        row.width = 300
        verify(row.fitted < 3)
        compare(more.visible, true)
        compare(more.Accessible.description, Copy.list(row.overflow.map(t => t.title)))
        mouseClick(more)
        const menu = findChild(more, "moreMenu")
        tryCompare(menu, "opened", true)
        // The menu takes clicks once it has been drawn.
        waitForRendering(menu.contentItem)
        compare(menu.count, 3 - row.fitted)
        const last = menu.itemAt(menu.count - 1)
        compare(last.text, "Remove")
        mouseClick(last)
        compare(ran, ["Remove"])

        row.width = 120
        compare(row.fitted, 0)
        compare(more.visible, true)
        mouseClick(more)
        tryCompare(menu, "opened", true)
        compare(menu.count, 3)
        compare(menu.itemAt(1).enabled, false)
        menu.close()

        const pinned = findNamed(row, "pinned")
        mouseClick(pinned.children[0])
        compare(ran, ["Remove", "Info"])

        row.tools = []
        compare(more.visible, false)
    }

    function test_rowIconButton() {
        let pressed = 0
        const button = createTemporaryObject(rowIcon, this, {symbol: "info.circle", label: "Details"})
        button.clicked.connect(() => ++pressed)
        compare(button.width, 24)
        compare(button.Accessible.name, "Details")
        mouseClick(button)
        compare(pressed, 1)
        button.enabled = false
        mouseClick(button)
        compare(pressed, 1)
    }

    function test_menuBarCardOffersQuitOnlyWhileHidden() {
        const card = createTemporaryObject(menuBarCard, this, {app: "Velvik", isOn: true})
        const toggle = findNamed(card, "showIcon"), quitRow = findNamed(card, "quitRow")
        const separators = () => findSeparators(card).filter(s => s.visible)
        compare(toggle.title, Copy.text("menubar.showIcon"))
        compare(toggle.detail, Copy.text("menubar.showIconDetail", ["Velvik"]))
        compare(toggle.checked, true)
        compare(quitRow.visible, false)
        compare(separators().length, 0)
        compare(card.height, toggle.height)

        mouseClick(toggle, toggle.width - 19, toggle.height / 2)
        compare(card.isOn, false)
        compare(toggle.checked, false)
        compare(quitRow.visible, true)
        const quit = findNamed(card, "quit")
        compare(quit.text, Copy.text("menu.quit", ["Velvik"]))
        // The card's column places the row when it is next laid out.
        tryVerify(() => separators().length === 1)
        const shown = separators()
        compare(shown[0].mapToItem(card, 0, 0).y, quitRow.mapToItem(card, 0, 0).y - 1)

        mouseClick(toggle, toggle.width - 19, toggle.height / 2)
        compare(card.isOn, true)
        compare(quitRow.visible, false)
    }

    function findSeparators(item) {
        let found = item.objectName === "separator" ? [item] : []
        for (let i = 0; i < item.children.length; ++i) found = found.concat(findSeparators(item.children[i]))
        return found
    }
}
