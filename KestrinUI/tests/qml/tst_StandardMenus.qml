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

    function test_changesTakeTheirPlaces() {
        const changes = [
            { place: "appSettings", items: [{ id: "settings", title: "Own Settings" }] },
            { place: "afterAbout", items: [{ id: "check", title: "Check" }] },
            { place: "file", items: [{ id: "a", title: "A" }, { id: "", title: "" }, { id: "b", title: "B" }] },
            { place: "view", items: [{ id: "v", title: "V" }] },
            { place: "help", items: [{ id: "site", title: "Site" }] },
        ]
        let enabled = true
        const bar = createTemporaryObject(menuBar, testCase,
                                          { hasHelp: true, changes: changes, enabledOf: id => id !== "b" || enabled })
        compare(titles(bar), ["Porvalis", "File", "Edit", "View", "Window", "Help"])
        const app = bar.menuAt(0)
        compare(app.itemAt(0).text, "Check")
        verify(app.itemAt(1) instanceof MenuSeparator)
        compare(app.itemAt(2).text, "Own Settings")
        compare(app.itemAt(4).text, "Quit Porvalis")
        compare(bar.menuAt(1).count, 3)
        verify(bar.menuAt(1).itemAt(1) instanceof MenuSeparator)
        compare(bar.menuAt(5).count, 1)
        compare(bar.menuAt(5).itemAt(0).text, "Site")

        const chosen = createTemporaryObject(spy, testCase, { target: bar, signalName: "changeTriggered" })
        const settings = createTemporaryObject(spy, testCase, { target: bar, signalName: "settingsRequested" })
        app.itemAt(2).triggered()
        compare(chosen.signalArguments[0][0], "settings")
        compare(settings.count, 0)

        const b = bar.menuAt(1).itemAt(2)
        verify(b.enabled)
        enabled = false
        bar.revision += 1
        verify(!b.enabled)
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
