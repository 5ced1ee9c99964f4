import QtQuick
import QtTest
import KestrinUI
import Porvalis
import "../../../tests/support/qml/LightAndDark.js" as Shots

// The settings window's view on a real model, driven by real clicks.
TestCase {
    id: test
    name: "SettingsRoot"
    when: windowShown
    visible: true
    width: 640
    height: 780

    Component {
        id: rootComponent
        SettingsRoot {
            width: test.width
            height: implicitHeight
            // As the settings window sets it.
            Environment.accent: Accent.forPair("pearl")
        }
    }
    QtObject {
        id: updater
        property bool canCheck: true
        property string startProblem: ""
    }

    function find(item, name) {
        if (item.objectName === name) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found) return found
        }
        return null
    }

    function make(configured, trayAvailable) {
        const model = world.makeModel()
        const root = createTemporaryObject(rootComponent, test, {
            model: model,
            selection: world.selection(),
            updater: updater,
            updatesConfigured: configured,
            trayAvailable: trayAvailable !== false
        })
        verify(root)
        waitForRendering(root)
        return root
    }

    function shot(root, name) {
        if (screenshotDir !== "") Shots.save(test, root, root, screenshotDir + name)
    }

    function cleanup() {
        DesktopLook.darkOverride = undefined
    }

    function test_chosenTabIsRememberedAtOnce() {
        const root = make(true)
        compare(find(root, "name").text, "Porvalis")
        compare(root.shell.selection, "general")
        verify(find(root, "generalTab"))
        compare(world.storedTab(), "")

        mouseClick(find(root, "chip1"))
        compare(world.storedTab(), "about")
        compare(root.selection.tab, "about")
        tryVerify(() => find(root, "aboutTab") !== null)
        compare(find(root, "generalTab"), null)
        compare(find(root, "privacy").text,
                "Nothing you do in Porvalis leaves your computer. It goes online only to look for updates and to get the list of apps and their pictures.")

        // A window made again opens on the tab last chosen.
        const again = createTemporaryObject(rootComponent, test, {
            model: root.model, selection: root.selection, updater: updater, updatesConfigured: true
        })
        compare(again.shell.selection, "about")

        mouseClick(find(root, "chip0"))
        compare(world.storedTab(), "general")
        tryVerify(() => find(root, "generalTab") !== null)
    }

    function test_showInFinderRevealsTheHomeApplicationsFolder() {
        const root = make(true)
        const row = find(root, "installsTo")
        compare(find(row, "detail").text, world.homeApplications())
        world.clearRecorded()
        mouseClick(find(root, "showInFinder"))
        compare(world.recorded(), ["mac.reveal file://" + world.homeApplications()])
    }

    function test_aFolderNothingShowedIsToldInTheWindow() {
        const root = make(true)
        world.setOpens(false)
        mouseClick(find(root, "showInFinder"))
        const notice = find(root, "openNotice")
        tryVerify(() => notice.visible)
        compare(UnbrokenPaths.copied(find(notice, "title").text),
                "No program on your computer opened “" + world.homeApplications() + "”.")
        OpenNotices.dismiss()
    }

    // About > Send a report > Open in Mail on a computer without a mail program: the report's
    // window has closed by the time xdg-email answers, so the settings window says so and offers
    // the report to copy.
    function test_aReportNoMailProgramTookIsToldWithItsCopy() {
        world.withoutOpeners()
        const root = make(true)
        root.selection.tab = "about"
        tryVerify(() => find(root, "aboutTab") !== null)
        const tab = find(root, "aboutTab")
        const send = find(find(tab, "supportCard"), "sendReport")
        waitForRendering(root)
        mouseClick(send)
        tryVerify(() => tab.sheet.visible)
        const sheet = find(tab.sheet.contentItem, "sheetView")
        const report = sheet.text
        verify(report !== "")
        mouseClick(find(sheet, "openInMail"))
        verify(!tab.sheet.visible)

        const notice = find(root, "openNotice")
        tryVerify(() => notice.visible, 10000)
        compare(UnbrokenPaths.copied(find(notice, "title").text),
                "No program on your computer opened “mailto:help@quellmark.example”.")
        const actions = find(notice, "actions")
        const copy = actions.children[0]
        compare(copy.text, "Copy")
        mouseClick(copy)
        verify(!notice.visible)
        const pasted = createTemporaryQmlObject("import QtQuick; TextEdit {}", test)
        pasted.paste()
        compare(pasted.text, report)
    }

    function test_switchesWriteTheModel_data() {
        return [
            {tag: "check on open", name: "checkOnOpen", field: "checkOnOpen"},
            {tag: "update apps", name: "autoUpdateApps", field: "autoUpdateApps"},
            {tag: "menu bar", name: "showInMenuBar", field: "showInMenuBar"},
        ]
    }

    function test_switchesWriteTheModel(data) {
        const root = make(true)
        const row = find(root, data.name)
        verify(row.checked)
        mouseClick(row)
        compare(root.model[data.field], false)
        compare(row.checked, false)
        // A change made elsewhere shows at once.
        root.model[data.field] = true
        compare(row.checked, true)
    }

    function test_menuBarSwitchChangesItsDetail() {
        const root = make(true)
        const row = find(root, "showInMenuBar")
        compare(find(row, "detail").text,
                "Closing the window keeps Porvalis there, so it can tell you when an update is ready.")
        mouseClick(row)
        compare(root.model.showInMenuBar, false)
        compare(find(row, "detail").text, "Closing the window quits Porvalis.")
    }

    // Without a tray closing the window quits: the switch says so, whatever the stored setting.
    function test_withoutATrayTheMenuBarSwitchReadsOff() {
        const root = make(true, false)
        verify(root.model.showInMenuBar)
        const row = find(root, "showInMenuBar")
        compare(row.checked, false)
        compare(find(row, "detail").text, "Closing the window quits Porvalis.")
        mouseClick(row)
        compare(root.model.showInMenuBar, true)
        compare(row.checked, false)
        compare(find(row, "detail").text, "Closing the window quits Porvalis.")
    }

    function test_updatesRow() {
        let root = make(false)
        verify(find(root, "showInFinder"))
        verify(find(root, "checkForUpdates"))
        compare(find(root, "generalTab").updatesDetail, Copy.text("settings.updatesNotSetUp"))

        root = make(true)
        compare(find(root, "generalTab").updatesDetail, Copy.text("settings.updatesDetail"))
        world.clearRecorded()
        mouseClick(find(root, "checkForUpdates"))
        compare(world.recorded(), ["checkPorvalisUpdates"])
        updater.canCheck = false
        compare(find(root, "checkForUpdates").enabled, false)
        updater.canCheck = true
    }

    // As the menu's command shows the error, the row says why its button is dimmed.
    function test_updatesRowSaysWhyTheUpdaterDidNotStart() {
        updater.canCheck = false
        updater.startProblem = "The app has no usable public key (SUPublicEDKey) for its updates."
        const root = make(true)
        compare(find(root, "checkForUpdates").enabled, false)
        compare(find(root, "generalTab").updatesDetail,
                "Updates can't start: The app has no usable public key (SUPublicEDKey) for its updates.")
        updater.startProblem = ""
        updater.canCheck = true
        compare(find(root, "generalTab").updatesDetail, Copy.text("settings.updatesDetail"))
    }

    function test_notesCardOfTheRunningVersion() {
        const root = make(true)
        root.calls.version = "2.1"
        root.selection.tab = "about"
        tryVerify(() => find(root, "notesCard") !== null)
        const card = find(root, "notesCard")
        compare(card.visible, false)

        world.setHubRelease("2.1", ["Settings remember their tab.", "Faster start."])
        compare(card.visible, true)
        compare(find(card, "notesHeading").text, "What's New in Porvalis")
        const stack = find(card, "notesHeading").parent
        const notes = []
        for (let i = 0; i < stack.children.length; ++i)
            if (stack.children[i].objectName === "note") notes.push(stack.children[i].text)
        compare(notes, ["Settings remember their tab.", "Faster start."])

        world.setHubRelease("2.0", ["Older."])
        compare(card.visible, false)
    }

    function test_shots() {
        const root = make(true)
        root.calls.version = "2.1"
        world.setHubRelease("2.1", ["Settings remember the tab you chose last.",
                                    "The menu-bar item can be hidden from the settings."])
        shot(root, "Settings-general")
        // A window opened on About, so that the tab chips stand still.
        root.selection.tab = "about"
        const about = createTemporaryObject(rootComponent, test, {
            model: root.model, selection: root.selection, updater: updater, updatesConfigured: true
        })
        about.calls.version = "2.1"
        root.destroy()
        verify(find(about, "notesCard").visible)
        shot(about, "Settings-about")
    }
}
