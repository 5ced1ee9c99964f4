import QtQuick
import QtTest
import KestrinUI

TestCase {
    name: "Settings"
    when: windowShown
    visible: true
    width: 700
    height: 700

    Component {
        id: card
        SettingsCard {
            width: 400
            property int count: 1
            SettingsRow { title: "One" }
            SettingsRow { title: "Two"; visible: count > 1 }
            SettingsRow { title: "Three"; visible: count > 2 }
        }
    }
    Component { id: rowTitle; RowTitle { width: 300 } }
    Component { id: row; SettingsRow { width: 300 } }
    Component { id: settingsSwitch; SettingsSwitch { width: 400 } }
    Component {
        id: tall
        Rectangle { objectName: "page"; implicitHeight: 2000; color: Ink.primary }
    }
    Component { id: general; GeneralSettingsTab { width: 604 } }
    Component {
        id: shell
        SettingsShell {
            width: 640
            name: "Porvalis"
            tabs: SettingsTab.all
            selection: "general"
            label: tab => tab === "general" ? Copy.text("settings.tab.general") : Copy.text("settings.tab.about")
            property real pageHeight: 200
            content: tab => tab === "general" ? generalPage : aboutPage
            Component { id: generalPage; GeneralSettingsTab {} }
            Component {
                id: aboutPage
                Rectangle { objectName: "about"; implicitHeight: 120; color: Ink.primary }
            }
        }
    }

    function findNamed(item, name) {
        if (item.objectName === name) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found) return found
        }
        return null
    }
    function shownSeparators(item) {
        let n = item.objectName === "separator" && item.visible ? 1 : 0
        for (let i = 0; i < item.children.length; ++i) n += shownSeparators(item.children[i])
        return n
    }

    function test_separatorsStandBetweenShownRows() {
        const c = createTemporaryObject(card, this)
        c.Environment.offscreen = true
        for (const [rows, separators] of [[1, 0], [3, 2], [2, 1]]) {
            c.count = rows
            tryVerify(() => shownSeparators(c) === separators, 1000, rows + " rows")
        }
    }

    function test_noTitleNoLabelNoGap() {
        const c = createTemporaryObject(card, this)
        compare(c.spacing, 0)
        compare(c.children[0].visible, false)
        c.title = "Section"
        compare(c.spacing, 8)
        compare(c.children[0].visible, true)
    }

    function test_emptyDetailShowsTheTitleOnly() {
        const t = createTemporaryObject(rowTitle, this, {title: "Updates", detail: ""})
        verify(findNamed(t, "title").visible)
        verify(!findNamed(t, "detail").visible)
        compare(t.Accessible.name, "Updates")
        t.detail = "Daily"
        verify(findNamed(t, "detail").visible)
        compare(t.Accessible.name, "Updates, Daily")
    }

    function test_aSwitchKeepsItsTextsAsFarFromTheTrackAsTheGlowSwitch() {
        const s = createTemporaryObject(settingsSwitch, this, {title: "Open at login", detail: "Quietly"})
        const texts = findNamed(s, "texts")
        compare(s.toggle.indicator.x - (texts.x + texts.width), 32)
        compare(s.toggle.contentItem.rightPadding, 32 + s.toggle.indicator.width, "the glow switch's own gap")
    }

    function test_unknownStoredTabGivesNone() {
        compare(SettingsTab.fromRaw("about"), "about")
        compare(SettingsTab.fromRaw("menubar"), undefined)
        compare(SettingsTab.storageKey, "settings.tab")
    }

    function test_canCheckAloneEnablesTheCheck() {
        for (const glass of [true, false]) {
            for (const configured of [true, false]) {
                const tab = createTemporaryObject(general, this)
                tab.Environment.settingsGlass = glass
                tab.updates.configured = configured
                tab.updates.canCheck = false
                const button = findNamed(tab, "checkForUpdates")
                verify(!button.enabled, "glass " + glass + ", configured " + configured)
                tab.updates.canCheck = true
                verify(button.enabled)
                compare(tab.updatesDetail, configured ? Copy.text("settings.updatesDetail") : Copy.text("settings.updatesNotSetUp"))
            }
        }
    }

    function test_checkRunsTheCaller() {
        const tab = createTemporaryObject(general, this)
        tab.Environment.settingsGlass = true
        let checks = 0
        tab.updates.canCheck = true
        tab.updates.check = () => ++checks
        const button = findNamed(tab, "checkForUpdates")
        mouseClick(button)
        compare(checks, 1)
    }

    function test_glassInsideTheShellPlainElsewhere() {
        const s = createTemporaryObject(shell, this)
        s.Environment.offscreen = true
        verify(s.scroll.pageItem)
        const tab = findNamed(s.scroll, "checkForUpdates")
        verify(tab)
        verify(tab.Environment.settingsGlass)
        compare(String(tab).indexOf("PillButton") >= 0, true)
        const alone = createTemporaryObject(general, this)
        compare(alone.glass, false)
        verify(String(findNamed(alone, "checkForUpdates")).indexOf("PillButton") < 0)
    }

    function test_chipsReplaceThePageAndTheShellFollowsItsHeight() {
        const s = createTemporaryObject(shell, this)
        s.Environment.offscreen = true
        tryVerify(() => s.implicitHeight > 54 + 18 + 40)
        let asked = []
        s.selected.connect(tab => asked.push(tab))
        mouseClick(findNamed(s, "chip1"))
        compare(asked, ["about"])
        compare(s.selection, "about")
        const about = findNamed(s.scroll, "about")
        verify(about)
        tryCompare(s, "implicitHeight", 54 + 120 + 18)
        compare(s.scroll.overflowing, false)
    }

    function test_onlyAPageOverTheLimitScrollsAndFades() {
        const s = createTemporaryObject(shell, this, {content: tab => tall})
        s.Environment.offscreen = true
        const scroll = s.scroll
        verify(scroll.overflowing)
        compare(scroll.height, scroll.limit)
        compare(findNamed(scroll, "fade").height, 24)
        const limit = scroll.limit
        const page = findNamed(scroll, "page")
        for (const [h, over] of [[limit - 10, false], [limit, false], [limit + 1, true]]) {
            page.implicitHeight = h
            compare(scroll.overflowing, over, "page " + h)
            compare(findNamed(scroll, "fade").height, over ? 24 : 0)
            compare(scroll.height, Math.min(limit, h))
        }
    }
}
