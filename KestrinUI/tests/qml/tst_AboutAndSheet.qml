import QtQuick
import QtTest
import KestrinUI

TestCase {
    name: "AboutAndSheet"
    when: windowShown
    visible: true
    width: 700
    height: 900

    readonly property var info: ({CFBundleDisplayName: "Velvik", CFBundleIdentifier: "com.example.velvik",
                                  CFBundleShortVersionString: "1.4", CFBundleVersion: "27",
                                  KSSupportEmail: "help@example.com", KSPorvalisURL: "https://example.com/hub"})

    Component { id: about; AboutSettingsTab { width: 604; aboutLine: "Counts the things you keep." } }
    Component { id: sheet; DiagnosticsSheet { width: 520; text: "Velvik report" } }

    function findNamed(item, name) {
        if (item.objectName === name) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found) return found
        }
        return null
    }

    function test_iconAndLookFollowTheShell() {
        for (const [glass, size] of [[true, 88], [false, 96]]) {
            const tab = createTemporaryObject(about, this)
            tab.Environment.settingsGlass = glass
            tab.model.info = info
            const icon = findNamed(tab, "icon")
            compare(icon.width, size)
            compare(icon.height, size)
        }
    }

    function test_privacyLineAbsentShowsTheDefaultEmptyShowsEmpty() {
        const tab = createTemporaryObject(about, this)
        tab.model.info = info
        compare(findNamed(tab, "privacy").text, Copy.text("settings.privacy", ["Velvik"]))
        tab.privacyLine = ""
        compare(findNamed(tab, "privacy").text, "")
    }

    function test_withoutSupportAddressNoReportCanBeMade() {
        const tab = createTemporaryObject(about, this)
        tab.Environment.settingsGlass = true
        const noSupport = Object.assign({}, info)
        delete noSupport.KSSupportEmail
        tab.model.info = noSupport
        verify(!findNamed(tab, "supportCard").visible)
        tab.model.info = info
        verify(findNamed(tab, "supportCard").visible)
        verify(!findNamed(tab, "othersCard").visible, "no other apps: no hub row either")
    }

    function test_dismissingTheSheetDropsTheReportAndANewPressMakesAFreshOne() {
        const tab = createTemporaryObject(about, this)
        tab.Environment.settingsGlass = true
        tab.Environment.offscreen = true
        tab.model.info = info
        let presses = 0
        tab.reportFields = () => [["Press", String(++presses)]]
        const send = findNamed(tab, "sendReport")
        waitForItemPolished(send.parent)
        mouseClick(send)
        verify(tab.sheet.visible)
        verify(tab.model.report.indexOf("Press: 1") >= 0)
        const view = findNamed(tab.sheet.contentItem, "sheetView")
        compare(view.text, tab.model.report)
        tab.sheet.close()
        verify(!tab.model.hasReport)
        verify(!tab.sheet.visible)
        mouseClick(findNamed(tab, "sendReport"))
        verify(tab.sheet.visible)
        verify(tab.model.report.indexOf("Press: 2") >= 0)
        view.dismissed()
        verify(!tab.sheet.visible)
    }

    // The report window is never narrower than its buttons need: at its narrowest Cancel stands
    // clear of Copy and Open in Mail inside the window.
    function test_theSheetWindowKeepsItsButtonsApart() {
        const tab = createTemporaryObject(about, this)
        tab.Environment.offscreen = true
        tab.model.info = info
        const send = findNamed(tab, "sendReport")
        waitForItemPolished(send.parent)
        mouseClick(send)
        verify(tab.sheet.visible)
        const window = tab.sheet
        verify(window.minimumWidth > 200)
        compare(window.minimumHeight, window.height)
        window.width = window.minimumWidth
        const view = findNamed(window.contentItem, "sheetView")
        tryCompare(view, "width", window.minimumWidth)
        const copy = findNamed(view, "copy")
        const cancel = findNamed(view, "cancel")
        const mail = findNamed(view, "openInMail")
        const copyRight = copy.mapToItem(view, copy.width, 0).x
        verify(cancel.mapToItem(view, 0, 0).x >= copyRight + Space.s, "Cancel clear of Copy")
        verify(mail.mapToItem(view, mail.width, 0).x <= view.width - 20 + 0.5, "Open in Mail inside")
        window.close()
    }

    function test_returnComposesEscapeCancels() {
        for (const [key, composes] of [[Qt.Key_Return, true], [Qt.Key_Enter, true], [Qt.Key_Escape, false]]) {
            const s = createTemporaryObject(sheet, this)
            const composed = []
            let dismissed = 0
            s.compose = text => composed.push(text)
            s.dismissed.connect(() => ++dismissed)
            s.forceActiveFocus()
            keyClick(key)
            compare(composed, composes ? ["Velvik report"] : [], "key " + key)
            compare(dismissed, 1)
        }
    }

    function test_buttonsComposeAndCancel() {
        const s = createTemporaryObject(sheet, this)
        s.Environment.offscreen = true
        const composed = []
        let dismissed = 0
        s.compose = text => composed.push(text)
        s.dismissed.connect(() => ++dismissed)
        mouseClick(findNamed(s, "cancel"))
        compare([composed.length, dismissed], [0, 1])
        mouseClick(findNamed(s, "openInMail"))
        compare([composed.length, dismissed], [1, 2])
        compare(findNamed(s, "report").text, "Velvik report")
        verify(findNamed(s, "report").readOnly)
        compare(findNamed(s, "copySymbol").name, "doc.on.doc")
    }
}
