import QtQuick
import QtTest
import KestrinUI
import Porvalis
import "../../../tests/support/qml/LightAndDark.js" as Shots

// The status menu on a real model, driven by real clicks; its calls are recorded.
TestCase {
    id: test
    name: "StatusMenu"
    when: windowShown
    visible: true
    width: 360
    height: 420

    QtObject {
        id: recorder
        property var calls: []
        // What the system calls had recorded when the main window was asked for.
        property var recordedAtOpenWindow: []
        // The main window openWindow() brings up, made there when there is none.
        property var main: null
        function openWindow() {
            calls.push("openWindow")
            recordedAtOpenWindow = world.recorded()
            // As the hub's windows show it: the desktop gives it the focus later.
            if (!main) main = createTemporaryObject(mainComponent, test)
            main.show()
        }
        function openSettings() { calls.push("openSettings") }
        function close() { calls.push("close") }
    }

    // A main window as the hub's: it shows the notices of what was asked in it.
    Component {
        id: mainComponent
        Window {
            objectName: "main"
            width: 360
            height: 200
            property alias notice: notice
            OpenNotice {
                id: notice
                width: parent.width
            }
        }
    }

    Component {
        id: menuComponent
        MenuBarPanelFrame {
            id: frame
            required property PorvalisModel model
            property alias menu: menu
            content: StatusMenu {
                id: menu
                model: frame.model
                calls: recorder
            }
        }
    }

    // The main window a test made went with it.
    function init() {
        recorder.main = null
    }

    function stage(model) {
        // The pointer rests off the rows.
        mouseMove(test, test.width - 1, test.height - 1)
        const frame = createTemporaryObject(menuComponent, test, { model: model })
        recorder.calls = []
        world.clearRecorded()
        waitForRendering(frame)
        return frame
    }

    function shot(frame, name) {
        if (screenshotDir !== "") Shots.save(test, frame, frame, screenshotDir + "StatusMenu-" + name)
    }

    function rowNames(menu) {
        const rows = findChild(menu, "rows")
        const names = []
        for (let i = 0; i < rows.children.length; ++i) {
            const name = findChild(rows.children[i], "name")
            if (name) names.push(name.text)
        }
        return names
    }

    function test_states_data() {
        return [
            { tag: "nothing installed", install: [], updates: {}, busy: false, line: "No apps installed yet.",
              updateAll: false, rows: [], ready: [] },
            { tag: "idle", install: ["Tally", "Lumen"], updates: {}, busy: false, line: "All apps are up to date",
              updateAll: false, rows: ["Tally", "Lumen"], ready: [] },
            { tag: "updates ready", install: ["Tally", "Lumen", "Quill"],
              updates: { Tally: "available", Lumen: "available", Quill: "available" }, busy: false,
              line: "3 updates ready", updateAll: true, rows: ["Tally", "Lumen", "Quill"],
              ready: ["Tally", "Lumen", "Quill"] },
            { tag: "busy", install: ["Tally"], updates: { Tally: "available" }, busy: true,
              line: undefined, updateAll: false, rows: ["Tally"], ready: ["Tally"] },
            // The Applications folder stopped answering: no card offers the update found before, nor
            // does a row.
            { tag: "silent", install: ["Tally", "Lumen"], updates: { Tally: "available" }, silent: true,
              busy: false, line: "All apps are up to date", updateAll: false, rows: ["Tally", "Lumen"], ready: [] },
        ]
    }

    function test_states(data) {
        const model = world.makeModel()
        world.scan()
        for (const name of data.install) world.install(name, false)
        for (const name in data.updates) world.setUpdate(name, data.updates[name])
        if (data.busy) world.setInstalling("Lumen")
        if (data.silent) world.silenceCopies()
        const frame = stage(model)
        const menu = frame.menu
        compare(findChild(menu, "productName").text, "Porvalis")
        if (!data.busy) compare(findChild(menu, "line").text, data.line)
        compare(findChild(menu, "updateAll").visible, data.updateAll)
        // Exactly one of the two is prominent.
        compare(findChild(menu, "open").prominent, !data.updateAll)
        compare(findChild(menu, "installedHeading").visible, data.rows.length > 0)
        compare(findChild(menu, "rowsDivider").visible, data.rows.length > 0)
        compare(rowNames(menu), data.rows)
        for (const name of data.rows) {
            const label = findChild(findChild(menu, "row-" + world.idOf(name)), "label")
            compare(label.visible ? label.text : "", data.ready.includes(name) ? "Update ready" : "", name)
        }
        if (data.tag !== "nothing installed") shot(frame, data.tag.replace(" ", "-"))
    }

    function test_busyLineIsTheBottomBars() {
        const model = world.makeModel()
        world.install("Tally", false)
        world.setInstalling("Lumen")
        const frame = stage(model)
        const bar = Qt.createQmlObject("import Porvalis; BarSource {}", test)
        bar.model = model
        verify(bar.line !== "")
        compare(findChild(frame.menu, "line").text, bar.line)
        bar.destroy()
    }

    // The panel over a copy whose folder stopped answering after the scan: the window keeps turning
    // while the row's icon waits on the copy, then shows the lettered tile.
    function test_thePanelOverACopyThatDoesNotAnswer() {
        const model = world.makeModel()
        world.install("Tally", false)
        if (!world.hangCopy(world.idOf("Tally"))) skip("no FUSE file system can be mounted here")
        const frame = stage(model)
        compare(rowNames(frame.menu), ["Tally"])
        tryCompare(findChild(frame.menu, "iconImage"), "status", Image.Error, 10000)
        verify(findChild(frame.menu, "placeholder").visible)
        world.endHang()
    }

    function test_rowLabels() {
        const model = world.makeModel()
        for (const name of ["Tally", "Lumen", "Quill"]) world.install(name, false)
        world.setUpdate("Tally", "available")
        world.setUpdate("Lumen", "downloading")
        const menu = stage(model).menu
        const label = name => findChild(findChild(menu, "row-" + world.idOf(name)), "label")
        compare(label("Tally").text, "Update ready")
        compare(label("Lumen").text, "Updating")
        compare(label("Quill").visible, false)
        const quill = findChild(menu, "row-" + world.idOf("Quill"))
        compare(quill.Accessible.name, "Quill")
        compare(quill.Accessible.description, "")
    }

    function test_updateAllWithARunningAppOpensTheMainWindow_data() {
        return [
            { tag: "running", running: true, calls: ["close", "openWindow"], confirm: "update-all" },
            { tag: "none running", running: false, calls: ["close"], confirm: "" },
        ]
    }

    function test_updateAllWithARunningAppOpensTheMainWindow(data) {
        const model = world.makeModel()
        world.install("Tally", data.running)
        world.install("Lumen", false)
        world.setUpdate("Tally", "available")
        world.setUpdate("Lumen", "available")
        const menu = stage(model).menu
        mouseClick(findChild(menu, "updateAll"))
        // Whether the apps run is asked off the main thread: the window opens once the answer is in.
        world.settle()
        compare(recorder.calls, data.calls)
        compare(world.confirmId(), data.confirm)
    }

    function test_checkIsDisabledWhileChecking() {
        const model = world.makeModel()
        world.install("Tally", false)
        const menu = stage(model).menu
        const check = findChild(menu, "check")
        compare(check.Accessible.name, "Check for Updates")
        world.setCheckState(true, false)
        compare(check.enabled, false)
        compare(findChild(menu, "line").text, "Checking for updates…")
        mouseClick(check)
        compare(world.recorded(), [])

        world.setCheckState(false, false)
        verify(check.enabled)
        mouseClick(check)
        // The hub's information check first; the app check follows in a later turn.
        compare(world.recorded(), ["checkPorvalisUpdateInfo"])
        compare(recorder.calls, [], "the panel stays open")
    }

    function test_actions() {
        const model = world.makeModel()
        world.install("Tally", false)
        const menu = stage(model).menu
        mouseClick(findChild(menu, "open"))
        compare(recorder.calls, ["close", "openWindow"])

        recorder.calls = []
        mouseClick(findChild(menu, "settings"))
        compare(recorder.calls, ["close", "openSettings"])

        recorder.calls = []
        const quit = findChild(menu, "quit")
        compare(quit.Accessible.name, "Quit Porvalis")
        mouseClick(quit)
        compare(world.recorded(), ["mac.quit"])
        compare(recorder.calls, [], "the panel stays open")

        world.clearRecorded()
        mouseClick(findChild(menu, "row-" + world.idOf("Tally")))
        compare(recorder.calls, ["close"])
        world.settle()
        verify(world.recorded().some(line => line.startsWith("openApp ") && line.endsWith("tally.app")))
    }

    // The check before the start refuses a copy changed since the rescan; the panel cannot say
    // why, so the main window comes up and shows the notice, though the panel's window still has
    // the focus as the refusal comes.
    function test_aRefusedOpenBringsUpTheMainWindow_data() {
        return [{ tag: "main window open", mainOpen: true }, { tag: "main window made anew", mainOpen: false }]
    }
    function test_aRefusedOpenBringsUpTheMainWindow(data) {
        OpenNotices.dismiss()
        recorder.main = data.mainOpen ? createTemporaryObject(mainComponent, test) : null
        if (data.mainOpen) recorder.main.show()
        const model = world.makeModel()
        world.install("Tally", false)
        world.changeSealedCopy("Tally")
        const menu = stage(model).menu
        test.Window.window.requestActivate()
        tryVerify(() => test.Window.active, 5000, "the panel's window has the focus")
        mouseClick(findChild(menu, "row-" + world.idOf("Tally")))
        compare(recorder.calls, ["close"], "not before the check")
        world.settle()
        compare(recorder.calls, ["close", "openWindow"])
        verify(!recorder.recordedAtOpenWindow.some(line => line.startsWith("refuseOpen ")),
               "the main window comes up before it is told why")
        const refusals = world.recorded().filter(line => line.startsWith("refuseOpen "))
        compare(refusals.length, 1)
        verify(!world.recorded().some(line => line.startsWith("openApp ")))

        const notice = recorder.main.notice
        compare(OpenNotices.window, recorder.main, "told in the main window")
        verify(notice.visible)
        compare(UnbrokenPaths.copied(findChild(notice.item, "title").text), refusals[0].substring("refuseOpen ".length))
        OpenNotices.dismiss()
    }

    function test_movingIntoTheNextRowKeepsItHighlighted() {
        const model = world.makeModel()
        world.install("Tally", false)
        world.install("Lumen", false)
        const menu = stage(model).menu
        const tally = findChild(menu, "row-" + world.idOf("Tally"))
        const lumen = findChild(menu, "row-" + world.idOf("Lumen"))
        mouseMove(tally, 40, 15)
        compare(menu.hovered, world.idOf("Tally"))
        mouseMove(lumen, 40, 15)
        compare(menu.hovered, world.idOf("Lumen"))
        verify(lumen.lit)
        verify(!tally.lit)
    }

    function test_theMenuBarSettingHidesTheItem() {
        const model = world.makeModel()
        model.showInMenuBar = true
        world.makeStatusController()
        verify(world.itemShown())
        // As the settings window's switch writes it.
        model.showInMenuBar = false
        verify(!world.itemShown())
        model.showInMenuBar = true
        verify(world.itemShown())
    }
}
