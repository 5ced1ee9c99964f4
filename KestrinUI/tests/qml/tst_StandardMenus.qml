import QtQuick
import QtQuick.Controls
import QtTest
import KestrinUI

TestCase {
    id: testCase
    name: "StandardMenus"
    when: windowShown
    width: 400
    height: 300

    Component { id: menuBar; StandardMenuBar { name: "Porvalis" } }
    Component { id: commands; StandardCommands {} }

    SignalSpy { id: finds; target: FindBus; signalName: "findRequested" }

    function titles(bar) {
        const found = []
        for (let i = 0; i < bar.count; ++i)
            found.push(bar.menuAt(i).title)
        return found
    }

    function test_menuBarDrawsTheTree() {
        const bar = createTemporaryObject(menuBar, testCase)
        compare(titles(bar), ["Porvalis", "Edit", "Window"])
        const edit = bar.menuAt(1)
        compare(edit.count, 9)
        compare(edit.itemAt(1).text, "Redo")
        compare(edit.itemAt(1).action.shortcut, "Ctrl+Shift+Z")
        verify(edit.itemAt(2) instanceof MenuSeparator)
        compare(bar.menuAt(0).itemAt(2).text, "Quit Porvalis")

        bar.hasHelp = true
        compare(titles(bar), ["Porvalis", "Edit", "Window", "Help"])
        compare(bar.menuAt(3).itemAt(0).text, "Porvalis Help")
    }

    function test_settingsAndHelpReachTheView() {
        const bar = createTemporaryObject(menuBar, testCase, {hasHelp: true})
        const settings = createTemporaryObject(spy, testCase, {target: bar, signalName: "settingsRequested"})
        const help = createTemporaryObject(spy, testCase, {target: bar, signalName: "helpRequested"})
        bar.menuAt(0).itemAt(0).action.trigger()
        bar.menuAt(3).itemAt(0).action.trigger()
        compare(settings.count, 1)
        compare(help.count, 1)
    }

    function test_menuShortcutsWorkWithTheMenusClosed() {
        const bar = createTemporaryObject(menuBar, testCase)
        const settings = createTemporaryObject(spy, testCase, {target: bar, signalName: "settingsRequested"})
        finds.clear()
        keyClick(Qt.Key_Comma, Qt.ControlModifier)
        keyClick(Qt.Key_F, Qt.ControlModifier)
        compare(settings.count, 1)
        compare(finds.count, 1)
    }

    function test_commandsPostFindForTheirWindow() {
        const item = createTemporaryObject(commands, testCase)
        const settings = createTemporaryObject(spy, testCase, {target: item, signalName: "settingsRequested"})
        finds.clear()
        keyClick(Qt.Key_F, Qt.ControlModifier)
        compare(finds.count, 1)
        compare(finds.signalArguments[0][0], item.Window.window)
        keyClick(Qt.Key_Comma, Qt.ControlModifier)
        compare(settings.count, 1)
    }

    Component { id: spy; SignalSpy {} }
}
