import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtTest
import KestrinUI

TestCase {
    id: testCase
    name: "StandardMenus"
    when: windowShown
    visible: true
    width: 640
    height: 420

    Component { id: menuBar; StandardMenuBar { name: "Porvalis" } }
    Component { id: commands; StandardCommands {} }

    SignalSpy { id: finds; target: FindBus; signalName: "findRequested" }

    function titles(bar) {
        const found = []
        for (let i = 0; i < bar.count; ++i)
            found.push(bar.menuAt(i).title)
        return found
    }

    readonly property var hubChanges: [
        { place: "afterAbout", items: [{ id: "check", title: "Check for Updates…" }] },
        { place: "file", items: [{ id: "installAll", title: "Install All", keys: "Ctrl+Shift+I" },
                                 { id: "", title: "" },
                                 { id: "remove", title: "Remove", keys: "Ctrl+Backspace" }] },
        { place: "view", items: [{ id: "all", title: "All Apps", keys: "Ctrl+1" }] },
        { place: "help", items: [{ id: "site", title: "Website" }, { id: "support", title: "Support" }] },
    ]

    // Opens a menu as a user does, by clicking its title on the bar.
    function openMenu(bar, index) {
        const menu = bar.menuAt(index)
        waitForRendering(bar)
        mouseClick(bar.itemAt(index))
        tryVerify(() => menu.opened, 2000, menu.title + " opens")
        return menu
    }

    // A menu's items as its first opening makes them.
    function filled(bar, index) {
        const menu = bar.menuAt(index)
        bar.fill(menu)
        return menu
    }

    function closeMenu(menu) {
        keyClick(Qt.Key_Escape)
        tryVerify(() => !menu.visible)
    }

    // The entries a user sees in the open menu: inside the part of the popup that shows.
    function entryTexts(menu) {
        const found = []
        const list = menu.contentItem
        const bottom = list.mapToItem(null, 0, 0).y + Math.min(list.height, menu.availableHeight)
        for (let i = 0; i < menu.count; ++i) {
            const item = menu.itemAt(i)
            const shown = item.visible && item.width > 0 && item.height > 0
                          && item.mapToItem(null, 0, item.height).y <= bottom + 0.5
            if (!(item instanceof T.MenuSeparator) && shown)
                found.push(item.text)
        }
        return found
    }

    function test_everyMenuOpensWithItsEntries_data() {
        return [{ tag: "family menus", hub: false }, { tag: "with the hub's changes", hub: true }]
    }

    function test_everyMenuOpensWithItsEntries(data) {
        const bar = createTemporaryObject(menuBar, testCase,
                                          data.hub ? { changes: hubChanges, enabledOf: id => id !== "remove" } : {})
        waitForRendering(bar)
        for (let i = 0; i < bar.count; ++i) {
            compare(bar.menuAt(i).count, 0, "no item is made before its menu opens")
            const menu = openMenu(bar, i)
            verify(entryTexts(menu).length > 0, menu.title + " shows entries")
            const first = menu.itemAt(0)
            verify(first.mapToItem(null, 0, 0).y >= bar.height - 1, menu.title + " drops below the bar")
            closeMenu(menu)
        }
        const titles = data.hub ? ["Porvalis", "File", "Edit", "View", "Window", "Help"]
                                : ["Porvalis", "Edit", "Window"]
        compare(testCase.titles(bar), titles)
        const windowMenu = openMenu(bar, titles.indexOf("Window"))
        compare(entryTexts(windowMenu), ["Minimize", "Zoom", "Close"])
        closeMenu(windowMenu)
        if (data.hub) {
            const help = openMenu(bar, titles.indexOf("Help"))
            compare(entryTexts(help), ["Website", "Support"])
            closeMenu(help)
        }
    }

    function test_shortcutsShowBesideTheirEntries() {
        const bar = createTemporaryObject(menuBar, testCase, { changes: hubChanges })
        const keysOf = item => findChild(item, "keys")
        const edit = filled(bar, 2)
        compare(keysOf(edit.itemAt(1)).text, "Ctrl+Shift+Z")
        compare(keysOf(filled(bar, 0).itemAt(3)).text, "Ctrl+,")
        const file = filled(bar, 1)
        compare(keysOf(file.itemAt(0)).text, "Ctrl+Shift+I")
        compare(keysOf(file.itemAt(2)).text, "Ctrl+Backspace")
        verify(!keysOf(filled(bar, 5).itemAt(0)).visible, "an entry without keys shows none")

        // The keys stand at the trailing edge, clear of the title.
        const menu = openMenu(bar, 2)
        const redo = edit.itemAt(1)
        verify(keysOf(redo).visible)
        const title = findChild(redo, "title")
        const keys = keysOf(redo)
        verify(keys.mapToItem(redo, 0, 0).x >= title.mapToItem(redo, 0, 0).x + title.width + 16)
        verify(keys.mapToItem(redo, keys.width, 0).x <= redo.width)
        closeMenu(menu)
    }

    function test_disabledEntriesLookDisabledAndDoNothing() {
        let enabled = false
        const bar = createTemporaryObject(menuBar, testCase,
                                          { changes: hubChanges, enabledOf: id => id !== "remove" || enabled })
        const chosen = createTemporaryObject(spy, testCase, { target: bar, signalName: "changeTriggered" })
        const file = openMenu(bar, 1)
        const install = file.itemAt(0)
        const remove = file.itemAt(2)
        verify(install.enabled)
        verify(!remove.enabled)
        compare(String(findChild(install, "title").color), String(Ink.primary))
        compare(String(findChild(remove, "title").color), String(Ink.tertiary))
        compare(String(findChild(remove, "keys").color), String(Ink.tertiary))
        verify(String(Ink.tertiary) !== String(Ink.primary))

        // A click on a disabled entry runs nothing.
        mouseClick(remove)
        compare(chosen.count, 0)
        closeMenu(file)

        enabled = true
        bar.revision += 1
        compare(String(findChild(remove, "title").color), String(Ink.primary))
    }

    // One height whatever the bar holds and whatever the look.
    function test_theBarHasOneHeight() {
        const heights = []
        for (const dark of [false, true]) {
            DesktopLook.darkOverride = dark
            for (const changes of [[], hubChanges]) {
                const bar = createTemporaryObject(menuBar, testCase, { changes: changes, hasHelp: changes.length === 0 })
                waitForRendering(bar)
                heights.push(bar.height)
                for (let i = 0; i < bar.count; ++i)
                    compare(bar.itemAt(i).height, bar.height)
            }
        }
        DesktopLook.darkOverride = undefined
        compare(heights, [28, 28, 28, 28])
    }

    function test_menuBarDrawsTheTree() {
        const bar = createTemporaryObject(menuBar, testCase)
        compare(titles(bar), ["Porvalis", "Edit", "Window"])
        const edit = filled(bar, 1)
        compare(edit.count, 9)
        compare(edit.itemAt(1).text, "Redo")
        compare(findChild(edit.itemAt(1), "keys").text, "Ctrl+Shift+Z")
        verify(edit.itemAt(2) instanceof T.MenuSeparator)
        compare(filled(bar, 0).itemAt(4).text, "Quit Porvalis")

        bar.hasHelp = true
        compare(titles(bar), ["Porvalis", "Edit", "Window", "Help"])
        compare(filled(bar, 3).itemAt(0).text, "Porvalis Help")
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
        const app = filled(bar, 0)
        compare(app.itemAt(0).text, "About Porvalis")
        compare(app.itemAt(1).text, "Check")
        verify(app.itemAt(2) instanceof T.MenuSeparator)
        compare(app.itemAt(3).text, "Own Settings")
        compare(app.itemAt(5).text, "Quit Porvalis")
        compare(filled(bar, 1).count, 3)
        verify(bar.menuAt(1).itemAt(1) instanceof T.MenuSeparator)
        compare(filled(bar, 5).count, 1)
        compare(bar.menuAt(5).itemAt(0).text, "Site")

        const chosen = createTemporaryObject(spy, testCase, { target: bar, signalName: "changeTriggered" })
        const settings = createTemporaryObject(spy, testCase, { target: bar, signalName: "settingsRequested" })
        app.itemAt(3).triggered()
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
        filled(bar, 0).itemAt(2).triggered()
        filled(bar, 3).itemAt(0).triggered()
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

    // Changes that arrive after the bar is made (a command's title, a menu that comes) rebuild its
    // menus: each key still acts once, as no shortcut of an earlier build is left to share it.
    function test_menuShortcutsActOnceAfterTheMenusAreRebuilt() {
        const bar = createTemporaryObject(menuBar, testCase)
        waitForRendering(bar)
        bar.changes = hubChanges
        bar.changes = [{ place: "file", items: [{ id: "installAll", title: "Install All" }] }]
        wait(0)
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

    // About opens the standard about panel, and asked again brings the same panel back.
    function test_aboutOpensTheStandardPanel() {
        const bar = createTemporaryObject(menuBar, testCase)
        const app = openMenu(bar, 0)
        const about = app.itemAt(0)
        compare(about.text, "About Porvalis")
        verify(about.enabled)
        about.triggered()
        tryVerify(() => bar.aboutPanel !== null && bar.aboutPanel.visible, 2000, "the panel shows")
        const panel = bar.aboutPanel
        const facts = panel.facts
        compare(panel.title, "About " + facts.productName)
        compare(findChild(panel.contentItem, "name").text, facts.productName)
        verify(facts.versionLine.startsWith("Version "))
        compare(findChild(panel.contentItem, "version").text, facts.versionLine)
        verify(facts.releaseLine !== "", "the running build has a release day")
        compare(findChild(panel.contentItem, "release").text, facts.releaseLine)
        verify(findChild(panel.contentItem, "release").visible)
        verify(findChild(panel.contentItem, "copyright").text.startsWith("©"))
        compare(panel.minimumWidth, panel.maximumWidth)
        const owner = testCase.Window.window
        fuzzyCompare(panel.x + panel.width / 2, owner.x + owner.width / 2, 1)
        panel.close()
        verify(!panel.visible)
        filled(bar, 0).itemAt(0).triggered()
        verify(panel.visible)
        compare(bar.aboutPanel, panel)
        panel.close()
        // The panel took the focus; the tests after this one type into the test's window.
        testCase.Window.window.requestActivate()
        tryVerify(() => testCase.Window.window.active, 2000, "the test's window has the focus again")
    }

    Component {
        id: editScene
        Item {
            width: 300
            height: 80
            property alias field: field
            property alias plain: plain
            property alias selectable: selectable
            property alias paster: paster
            TextInput { id: field; width: 200; height: 20; text: "hello" }
            Item { id: plain; y: 30; width: 10; height: 10; activeFocusOnTab: true }
            SelectableText { id: selectable; x: 220; width: 200; text: "velvik draw" }
            // Reads the clipboard back.
            TextInput { id: paster; x: 220; y: 30; width: 200; height: 20 }
        }
    }
    Component { id: findField; FindField {} }

    // The Edit items are enabled only while the focused item takes them and has something they act
    // on; Find only where a find field answers it.
    function test_editItemsFollowTheFocusedItem_data() {
        return [
            { tag: "an item that takes no text", focus: "plain", select: false, find: false,
              enabled: { Undo: false, Cut: false, Copy: false, "Select All": false, Find: false } },
            { tag: "a field without a selection", focus: "field", select: false, find: false,
              enabled: { Undo: false, Cut: false, Copy: false, "Select All": true, Find: false } },
            { tag: "a field with its text selected", focus: "field", select: true, find: false,
              enabled: { Undo: false, Cut: true, Copy: true, "Select All": true, Find: false } },
            { tag: "a find field in the window", focus: "plain", select: false, find: true,
              enabled: { Undo: false, Cut: false, Copy: false, "Select All": false, Find: true } },
            { tag: "a read-only text without a selection", focus: "selectable", select: false, find: false,
              enabled: { Undo: false, Cut: false, Copy: false, Paste: false, "Select All": true, Find: false } },
            { tag: "a read-only text with its text selected", focus: "selectable", select: true, find: false,
              enabled: { Undo: false, Cut: false, Copy: true, Paste: false, "Select All": true, Find: false } },
        ]
    }

    function test_editItemsFollowTheFocusedItem(data) {
        testCase.Window.window.requestActivate()
        tryVerify(() => testCase.Window.window.active)
        const scene = createTemporaryObject(editScene, testCase)
        const bar = createTemporaryObject(menuBar, testCase, { y: 100 })
        if (data.find)
            createTemporaryObject(findField, testCase, { y: 200, width: 200, height: 24 })
        scene[data.focus].forceActiveFocus()
        if (data.select)
            scene[data.focus].selectAll()
        const edit = openMenu(bar, 1)
        for (let i = 0; i < edit.count; ++i) {
            const item = edit.itemAt(i)
            if (data.enabled[item.text] !== undefined)
                compare(item.enabled, data.enabled[item.text], item.text)
        }
        closeMenu(edit)
    }

    // A word double-clicked in a read-only text is copied by Ctrl+C and by Edit > Copy, with the
    // bar's own Ctrl+C in the window.
    function test_copyReachesASelectedReadOnlyText() {
        testCase.Window.window.requestActivate()
        tryVerify(() => testCase.Window.window.active)
        const scene = createTemporaryObject(editScene, testCase)
        const bar = createTemporaryObject(menuBar, testCase, { y: 100 })
        const text = scene.selectable
        const clipboard = () => {
            scene.paster.text = ""
            scene.paster.paste()
            return scene.paster.text
        }
        const word = text.positionToRectangle(text.text.indexOf("draw") + 1)
        scene.plain.forceActiveFocus(Qt.TabFocusReason)

        mouseDoubleClickSequence(text, word.x, word.y + word.height / 2)
        compare(text.selectedText, "draw")
        keyClick(Qt.Key_C, Qt.ControlModifier)
        compare(clipboard(), "draw")

        mouseDoubleClickSequence(text, 4, word.y + word.height / 2)
        compare(text.selectedText, "velvik")
        const edit = openMenu(bar, 1)
        let copy = null
        for (let i = 0; i < edit.count; ++i) {
            if (edit.itemAt(i).text === "Copy")
                copy = edit.itemAt(i)
        }
        verify(copy.enabled)
        waitForItemPolished(edit.contentItem)
        mouseClick(copy)
        tryVerify(() => !edit.visible)
        compare(clipboard(), "velvik")
    }

    // Zoom makes the focused window as large as the desktop gives it, and chosen again restores it.
    function test_zoomMaximizesAndRestores() {
        const window = testCase.Window.window
        window.requestActivate()
        tryVerify(() => window.active)
        const bar = createTemporaryObject(menuBar, testCase)
        const zoom = filled(bar, 2).itemAt(1)
        compare(zoom.text, "Zoom")
        zoom.triggered()
        tryCompare(window, "visibility", Window.Maximized)
        zoom.triggered()
        tryCompare(window, "visibility", Window.Windowed)
    }

    Component { id: spy; SignalSpy {} }
}
