import QtQuick
import QtTest
import KestrinUI
import Porvalis

// The detail page on a real model: keys, actions, sections, the history and the links.
TestCase {
    id: testCase
    name: "DetailPage"
    when: windowShown
    visible: true
    width: 900
    height: 700

    readonly property string tally: "com.quellmark.kestrin.tally"
    readonly property string lumen: "com.quellmark.kestrin.lumen"
    readonly property string solo: "com.quellmark.kestrin.solo"

    Component {
        id: pageComponent
        DetailPage { width: 900; height: 700 }
    }
    Component {
        id: openAtStartComponent
        Item {
            property alias page: page
            width: 900
            height: 700
            Environment.whatsNewOpenAtStart: true
            DetailPage { id: page; anchors.fill: parent; model: world.makeModel(); appId: testCase.tally }
        }
    }
    Component {
        id: notesComponent
        Notes { width: 448; more: "More" }
    }

    function named(root, name) {
        const found = findChild(root, name)
        verify(found, name)
        return found
    }

    // Every item below `root` named `name`, in tree order.
    function findChildren(root, name) {
        const found = []
        const walk = item => {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child.objectName === name) found.push(child)
                walk(child)
            }
        }
        walk(root)
        return found
    }

    // Scrolls the page until `item` is in view, then clicks it.
    function clickOnPage(page, item) {
        const scroll = named(page, "detailScroll")
        const at = item.mapToItem(scroll.contentItem, 0, 0)
        scroll.contentY = Math.max(0, Math.min(at.y - 100, scroll.contentHeight - scroll.height))
        waitForRendering(page)
        mouseClick(item)
    }

    function showPage(appId, model) {
        const page = createTemporaryObject(pageComponent, testCase,
                                           {model: model ?? world.makeModel(), appId: appId})
        verify(page)
        page.Environment.macCalls = world.macCalls()
        page.model.detail = appId
        page.forceActiveFocus()
        waitForRendering(page)
        return page
    }

    function init() {
        DesktopLook.reduceMotionOverride = false
    }
    function cleanup() {
        DesktopLook.reduceMotionOverride = undefined
        DesktopLook.darkOverride = undefined
    }

    // The main control's title as the page shows it now, "" when it shows none.
    function mainControlTitle(page) {
        const control = named(page, "detailMainControl")
        return control.visible && control.button ? control.button.text : ""
    }

    function test_theMainControlShowsFromTheFirstFrameAndOnEveryVisit_data() {
        return [
            {tag: "not installed", installed: "", update: "", title: "Install"},
            {tag: "installed", installed: "2.0", update: "", title: "Open"},
            {tag: "update ready", installed: "1.4", update: "2.0", title: "Update"},
        ]
    }

    function test_theMainControlShowsFromTheFirstFrameAndOnEveryVisit(data) {
        const model = world.makeModel()
        world.scan()
        if (data.installed !== "") world.install(tally, data.installed)
        if (data.update !== "") world.setUpdate(tally, data.update)
        // Each visit makes the page anew, as the main view's loader does, with the model and the
        // id bound as they are there.
        for (const visit of ["first visit", "return"]) {
            model.detail = tally
            const page = createTemporaryObject(pageComponent, testCase, {model: model, appId: tally})
            compare(mainControlTitle(page), data.title, visit + ", as made")
            waitForRendering(page)
            compare(mainControlTitle(page), data.title, visit + ", drawn")
            model.detail = ""
            page.destroy()
        }
        // A page kept while it moves to another app and back.
        const kept = showPage(tally, model)
        kept.appId = solo
        compare(mainControlTitle(kept), "Install")
        kept.appId = tally
        compare(mainControlTitle(kept), data.title)
    }

    function test_switchingTheLookSwapsEveryScreenshotVariant() {
        DesktopLook.darkOverride = false
        const page = showPage(tally)
        const sources = () => page.source.images.map(image => image.source)
        verify(sources().every(source => source.endsWith("-light")), sources())
        DesktopLook.darkOverride = true
        compare(sources().length, 2)
        verify(sources().every(source => source.endsWith("-dark")), sources())
    }

    // A change of look swaps the screenshots, and the reader stays where they had scrolled.
    function test_switchingTheLookKeepsTheScrollPosition() {
        DesktopLook.darkOverride = false
        const page = showPage(tally)
        const scroll = named(page, "detailScroll")
        const strip = named(page, "shotStrip")
        tryVerify(() => strip.height > 100, 5000, "the screenshots have loaded")
        // At the very end, where any shrinking of the page would pull the reader back.
        const end = scroll.contentHeight - scroll.height
        verify(end > 200, "the page scrolls")
        scroll.contentY = end
        waitForRendering(page)
        for (const dark of [true, false, true]) {
            DesktopLook.darkOverride = dark
            compare(page.source.images[0].source.endsWith(dark ? "-dark" : "-light"), true)
            tryVerify(() => findChildren(strip, "thumbnailImage").every(image => image.status === Image.Ready), 5000)
            waitForRendering(page)
            compare(scroll.contentY, end, dark ? "to dark" : "to light")
        }
    }

    function test_returnStopsAStoppableDownload() {
        const page = showPage(tally)
        keyClick(Qt.Key_Return)
        verify(world.waitForJob(tally, "downloading"))
        keyClick(Qt.Key_Return)
        verify(world.waitForJob(tally, "cancelled"))
    }

    function test_escClosesTheViewerThenLeavesThePage() {
        const page = showPage(tally)
        const model = page.model
        model.shot = 0
        verify(named(page, "shotViewer"))
        keyClick(Qt.Key_Escape)
        compare(model.shot, -1)
        compare(model.detail, tally)
        keyClick(Qt.Key_Escape)
        compare(model.detail, "")
    }

    function test_arrowsStepThroughTheOpenViewerAndStopAtTheEnds() {
        const page = showPage(tally)
        const model = page.model
        keyClick(Qt.Key_Right)
        compare(model.shot, -1, "the arrows do nothing while the viewer is closed")
        mouseClick(findChild(page, "thumbnail"))
        compare(model.shot, 0)
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        compare(model.shot, 1, "two screenshots: it stops at the last")
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Left)
        compare(model.shot, 0)
    }

    function test_theViewerOutOfRangeShowsItsBackdropAloneAndClosesOnAClick() {
        const page = showPage(tally)
        page.model.shot = 5
        const viewer = named(page, "shotViewer")
        verify(!named(viewer, "shotLarge").visible)
        verify(named(viewer, "shotBackdrop").visible)
        compare(named(viewer, "shotClose").Accessible.name, "Close")
        mouseClick(viewer, 10, 10)
        compare(page.model.shot, -1)
    }

    // The page of a copy whose folder stopped answering after the scan: the window keeps turning
    // while the icon waits on the copy, then shows the lettered tile.
    function test_thePageOfACopyThatDoesNotAnswer() {
        const model = world.makeModel()
        world.install(tally, "2.0")
        if (!world.hangCopy(tally)) skip("no FUSE file system can be mounted here")
        const page = showPage(tally, model)
        tryCompare(named(page, "iconImage"), "status", Image.Error, 10000)
        verify(named(page, "placeholder").visible)
        // The file manager is asked to show the copy until the hub has found its folder silent, then
        // no longer.
        const copy = world.installedPath(tally)
        for (const silent of [false, true]) {
            if (silent)
                world.outwaitHang()
            world.clearRecorded()
            page.source.reveal(copy)
            compare(world.recorded().filter(line => line.startsWith("mac.reveal")),
                    silent ? [] : ["mac.reveal file://" + copy], silent ? "silent" : "not yet silent")
        }
        world.endHang()
    }

    function test_removeOnlyAsks() {
        const model = world.makeModel()
        world.install(tally, "2.0")
        const page = showPage(tally, model)
        const remove = named(page, "removeButton")
        verify(remove.visible)
        verify(named(page, "revealButton").visible)
        clickOnPage(page, remove)
        world.settle()
        compare(world.confirmId(), "remove-" + tally)
        verify(world.installedPath(tally) !== "", "nothing moved to the Trash")
    }

    // A copy changed after its maker sealed it holds the app's name in the install root: the page
    // offers what the card's menu offers, Remove… and Show in Folder for that copy, and no Install,
    // which could only find the name taken, neither as a button nor on Return.
    function test_aChangedCopyIsOfferedForTheTrashNotInstalledOver() {
        const model = world.makeModel()
        const app = world.installChanged(tally)
        const page = showPage(tally, model)
        compare(mainControlTitle(page), "")
        verify(named(page, "failureLine").visible)
        verify(page.source.detailLine.indexOf("was changed after its maker signed it") >= 0, page.source.detailLine)
        verify(!named(page, "failureReveal").visible, "the words stand alone: the buttons above act on that copy")
        keyClick(Qt.Key_Return)
        world.settle()
        compare(world.job(tally), "", "Return installs nothing")

        const reveal = named(page, "revealButton")
        verify(reveal.visible && reveal.enabled)
        clickOnPage(page, reveal)
        compare(world.recorded().filter(line => line.startsWith("mac.reveal")), ["mac.reveal file://" + app])
        const remove = named(page, "removeButton")
        verify(remove.visible && remove.enabled)
        clickOnPage(page, remove)
        world.settle()
        compare(world.confirmId(), "remove-" + tally)
    }

    // Remove… is dimmed, and does nothing, exactly while the File menu's Remove… is: here while
    // an update downloads.
    function test_removeIsDimmedWhileAnUpdateRuns() {
        const model = world.makeModel()
        world.install(tally, "1.4")
        const page = showPage(tally, model)
        const remove = named(page, "removeButton")
        verify(remove.visible && remove.enabled)
        world.setUpdating(tally)
        tryVerify(() => !remove.enabled)
        verify(remove.visible)
        tryCompare(remove, "opacity", 0.4)
        clickOnPage(page, remove)
        world.settle()
        compare(world.confirmId(), "")
        world.setUpdate(tally, "2.0")
        tryVerify(() => remove.enabled)
    }

    // The scroll bar shows only while the page is taller than the view.
    function test_theScrollBarShowsOnlyWhenThePageScrolls() {
        for (const [appId, scrolls] of [[lumen, false], [tally, true]]) {
            const page = showPage(appId)
            const scroll = named(page, "detailScroll")
            tryCompare(scroll, "contentHeight", named(page, "detailColumn").height)
            compare(scroll.contentHeight > scroll.height, scrolls, appId)
            compare(named(page, "detailScrollBar").visible, scrolls, appId)
        }
    }

    function test_anAppWithNothingButFactsShowsTheMainControlAlone() {
        const page = showPage(lumen)
        verify(!named(page, "removeButton").visible)
        verify(!named(page, "revealButton").visible)
        for (const section of ["whatsNewAbove", "whatItDoes", "shots", "whatsNewBelow"])
            verify(!named(page, section).visible, section)
        compare(page.source.facts.length, 4)
        compare(page.Environment.accent.name, "pearl", "an unknown accent falls back to pearl")
    }

    function test_failureLinesRevealTheirOneItem() {
        const model = world.makeModel()
        world.install(tally, "2.0")
        world.setFailure(tally, "trash", "")
        let page = showPage(tally, model)
        clickOnPage(page, named(page, "failureReveal"))
        compare(world.recorded().filter(line => line.startsWith("mac.reveal")),
                ["mac.reveal file://" + world.installedPath(tally)])

        world.clearRecorded()
        world.setFailure(lumen, "nameTaken", "/tmp/in the way/Lumen.app")
        page = showPage(lumen, model)
        verify(named(page, "failureText").text !== "")
        clickOnPage(page, named(page, "failureReveal"))
        compare(world.recorded().filter(line => line.startsWith("mac.reveal")),
                ["mac.reveal file:///tmp/in the way/Lumen.app"])
    }

    function test_oneReleaseHasNoToggleYetMoreOpensTheHistory() {
        const page = showPage(solo)
        const block = named(page, "whatsNewBelow")
        verify(!named(block, "historyToggle").visible)
        const more = named(named(block, "closedNotes"), "notesMore")
        tryVerify(() => more.visible, 2000, "five notes are cut at four lines")
        clickOnPage(page, more)
        verify(page.historyOpen)
        tryCompare(named(block, "whatsNewOpen"), "opacity", 1)
    }

    function test_olderVersionsOnlyInTheOpenHistoryAndOpenedAsAWebPage() {
        const model = world.makeModel()
        world.install(tally, "2.0")
        const page = showPage(tally, model)
        const block = named(page, "whatsNewAbove")
        verify(block.visible, "an installed app has its news above what it does")
        const older = named(block, "olderVersions")
        verify(!older.visible)
        clickOnPage(page, named(block, "historyToggle"))
        tryCompare(named(block, "whatsNewOpen"), "opacity", 1)
        verify(older.visible)
        world.clearRecorded()
        clickOnPage(page, older)
        compare(world.recorded(), ["mac.open https://quellmark.example/tally"])
    }

    function test_reducedMotionTakesTheSlowestPresetForTheHistory() {
        const page = showPage(solo)
        page.Environment.reduceMotionOverride = true
        const block = named(page, "whatsNewBelow")
        compare(block.historyAnimation.duration, 800)
        const open = named(block, "whatsNewOpen")
        const started = Date.now()
        page.historyOpen = true
        tryVerify(() => open.opacity > 0 && open.opacity < 1, 2000, "the history fades in")
        tryCompare(open, "opacity", 1, 5000)
        verify(Date.now() - started >= 750, "not before the 0.8 s have passed")
        page.Environment.reduceMotionOverride = false
        compare(block.historyAnimation.duration, 280)
    }

    function test_theHistoryOpensAtOnceWhenTheEnvironmentAsks() {
        const holder = createTemporaryObject(openAtStartComponent, testCase)
        verify(holder.page.historyOpen)
        compare(named(holder.page, "whatsNewOpen").opacity, 1, "without animation")
    }

    function test_anotherAppStartsWithItsHistoryClosedAndTheKeyboard() {
        const page = showPage(tally)
        page.historyOpen = true
        page.appId = solo
        verify(!page.historyOpen)
        verify(page.activeFocus)
    }

    function test_notesShowMoreOnlyWhenTheLimitCuts() {
        const fourLines = createTemporaryObject(notesComponent, testCase,
                                                {paragraphs: ["One", "Two", "Three", "Four"], lineLimit: 4})
        const fiveLines = createTemporaryObject(notesComponent, testCase,
                                                {paragraphs: ["One", "Two", "Three", "Four", "Five"], lineLimit: 4})
        const noLimit = createTemporaryObject(notesComponent, testCase,
                                              {paragraphs: ["One", "Two", "Three", "Four", "Five"]})
        waitForRendering(fiveLines)
        verify(!named(fourLines, "notesMore").visible)
        tryVerify(() => named(fiveLines, "notesMore").visible)
        verify(!named(noLimit, "notesMore").visible)
    }

    function test_theInstalledCopyIsNeverListedAmongOtherCopies() {
        const model = world.makeModel()
        world.install(tally, "2.0")
        const other = world.addOtherCopy("Downloads")
        const page = showPage(tally, model)
        const lines = findChildren(page, "otherCopy")
        compare(lines.length, 1)
        const reveal = named(lines[0], "revealOtherCopy")
        compare(reveal.Accessible.name, "Show That Copy in Folder")
        world.clearRecorded()
        clickOnPage(page, reveal)
        compare(world.recorded(), ["mac.reveal file://" + other])
    }

    function test_onlyWebPagesAreOpened() {
        const page = showPage(tally)
        world.clearRecorded()
        for (const url of ["http://quellmark.example/tally", "file:///etc/passwd", "javascript:alert(1)"])
            page.openLink(url)
        compare(world.recorded(), [])
        clickOnPage(page, named(page, "moreAbout"))
        compare(world.recorded(), ["mac.open https://quellmark.example/tally"])
    }

    function test_catalogTextsShowVerbatim() {
        const page = showPage(tally)
        page.historyOpen = true
        const line = named(page, "detailLine")
        compare(line.text, "Counts what matters, <b>plainly</b>.")
        compare(line.textFormat, Text.PlainText)
        const notes = findChildren(named(page, "whatsNewBelow"), "notesText")
        const link = notes.find(text => text.text.indexOf("<a href=") >= 0)
        verify(link, "the notes keep the markup as text")
        compare(link.text, "Exports keep their order.\n<a href=\"https://x\">x</a>")
        compare(link.textFormat, Text.PlainText)
    }

    function test_theEntryHeadingIsOneHeadingAndItsAgeIsSilent() {
        const page = showPage(tally)
        const heading = named(named(page, "whatsNewBelow"), "entryHeading")
        compare(heading.Accessible.role, Accessible.Heading)
        verify(heading.Accessible.name.startsWith("Version 2.0"), heading.Accessible.name)
        verify(named(named(page, "whatsNewBelow"), "entryAge").Accessible.ignored)
    }

    function test_fivePointsTakeTwoColumnsWhenWideAndOneWhenNarrow() {
        const page = showPage(tally)
        const points = named(page, "whatItDoes")
        compare(findChildren(points, "pointColumn").map(column => findChildren(column, "point").length), [3, 2])
        page.width = 560
        tryCompare(findChildren(points, "pointColumn"), "length", 1)
        compare(findChildren(points, "point").length, 5)
    }
}
