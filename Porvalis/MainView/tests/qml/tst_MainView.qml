import QtQuick
import QtTest
import KestrinUI
import Porvalis

// The main view on a real model of thirteen apps: pages, Esc, the header, the grid's keys and
// the card tiles, driven by real keys and clicks.
TestCase {
    id: test
    name: "MainView"
    when: windowShown
    visible: true
    width: 940
    height: 660

    readonly property string first: "com.quellmark.kestrin.orvey"
    readonly property string second: "com.quellmark.kestrin.velvik"

    Component {
        id: viewComponent
        MainView {
            width: test.width
            height: test.height
            focus: true
        }
    }

    function make() {
        const view = createTemporaryObject(viewComponent, test, { model: world.makeModel() })
        view.forceActiveFocus()
        waitForRendering(view)
        return view
    }

    function tile(view, id) {
        return findChild(view, "tile-" + id)
    }

    function cleanup() {
        DesktopLook.increasedContrastOverride = undefined
        DesktopLook.darkOverride = undefined
        OpenNotices.dismiss()
    }

    // A change of look leaves the grid where the user had scrolled it.
    function test_switchingTheLookKeepsTheGridsScrollPosition() {
        DesktopLook.darkOverride = false
        const view = make()
        const rows = findChild(view, "cardRows")
        verify(rows.contentHeight > rows.height + 100, "the grid scrolls")
        const scrolled = rows.originY + 150
        rows.contentY = scrolled
        waitForRendering(view)
        for (const dark of [true, false]) {
            DesktopLook.darkOverride = dark
            waitForRendering(view)
            // Whatever the change of look posted has run.
            let turned = false
            Qt.callLater(() => turned = true)
            tryVerify(() => turned)
            compare(rows.contentY, scrolled, dark ? "to dark" : "to light")
        }
    }

    function test_theGridHasTheKeysFromTheStart() {
        const view = make()
        const grid = findChild(view, "gridPage")
        verify(grid.item.activeFocus)
        keyClick(Qt.Key_Right)
        compare(view.model.focusedCard, first)
        keyClick(Qt.Key_Right)
        compare(view.model.focusedCard, second)
        keyClick(Qt.Key_Return)
        compare(view.model.detail, second)
    }

    function test_detailWithoutACardShowsTheGridWithBackAndNoPicker() {
        const view = make()
        world.drop(second)
        for (const back of ["button", "esc"]) {
            view.model.detail = second
            waitForRendering(view)
            verify(findChild(view, "gridPage").active)
            verify(!findChild(view, "detailPage").active)
            verify(findChild(view, "back").visible)
            verify(!findChild(view, "filterPicker").visible)
            if (back === "button") mouseClick(findChild(view, "back"))
            else keyClick(Qt.Key_Escape)
            compare(view.model.detail, "")
            verify(findChild(view, "filterPicker").visible)
            verify(!findChild(view, "back").visible)
        }
    }

    function test_escTakesTheViewerThenTheDetailPageThenNothing() {
        const view = make()
        view.model.detail = first
        view.model.shot = 1
        tryVerify(() => findChild(view, "detailPage").item !== null)
        // The detail page holds the focus: still one step a press.
        findChild(view, "detailPage").item.forceActiveFocus()
        keyClick(Qt.Key_Escape)
        compare(view.model.shot, -1)
        compare(view.model.detail, first)
        keyClick(Qt.Key_Escape)
        compare(view.model.detail, "")
        keyClick(Qt.Key_Escape)
        compare(view.model.detail, "")
        tryVerify(() => !findChild(view, "detailPage").active)
        // The grid made anew has the keys again.
        tryVerify(() => findChild(view, "gridPage").item.activeFocus)
        keyClick(Qt.Key_Right)
        compare(view.model.focusedCard, first)
    }

    // A notice of a folder nothing opened lies over the page: Esc closes it first, then the page.
    function test_escClosesTheNoticeBeforeThePage() {
        const view = make()
        view.model.detail = first
        tryVerify(() => findChild(view, "detailPage").item !== null)
        findChild(view, "detailPage").item.forceActiveFocus()
        const notice = findChild(view, "openNotice")
        for (const page of [first, ""]) {
            OpenNotices.report("/home/me/Applications/Orvey.app", view.Window.window)
            verify(notice.visible)
            keyClick(Qt.Key_Escape)
            verify(!notice.visible, "on " + (page || "the grid"))
            compare(view.model.detail, page)
            if (page !== "") keyClick(Qt.Key_Escape)
            compare(view.model.detail, "")
        }
    }

    // The window's commands as the menu bar gives them, quitting through the view's calls.
    Component {
        id: commandsComponent
        StandardCommands {
            property int settings: 0
            onSettingsRequested: settings += 1
        }
    }

    // With the notice's text selected, the window's keys still work, and keep working once the
    // notice has closed, whichever way it closed.
    function test_theWindowsKeysWorkBesideASelectedNotice_data() {
        return [{ tag: "closed by Escape", close: [[Qt.Key_Escape, Qt.NoModifier]] },
                { tag: "closed by Tab and Return", close: [[Qt.Key_Tab, Qt.NoModifier], [Qt.Key_Return, Qt.NoModifier]] }]
    }

    function test_theWindowsKeysWorkBesideASelectedNotice(data) {
        const view = make()
        const commands = createTemporaryObject(commandsComponent, test)
        commands.Environment.macCalls = view.Environment.macCalls
        world.clearRecorded()
        OpenNotices.report("mailto:help@quellmark.example?subject=Porvalis%20support", view.Window.window)
        const notice = findChild(view, "openNotice")
        const title = findChild(notice, "title")
        waitForItemPolished(notice.item)
        mouseDrag(title, 2, title.height / 2, title.width - 4, 0)
        verify(title.selectedText !== "")
        verify(title.activeFocus)

        keyClick(Qt.Key_Q, Qt.ControlModifier)
        compare(world.recorded(), ["mac.quit"])
        keyClick(Qt.Key_Comma, Qt.ControlModifier)
        compare(commands.settings, 1)
        for (const key of data.close) keyClick(key[0], key[1])
        verify(!notice.visible)

        keyClick(Qt.Key_Q, Qt.ControlModifier)
        compare(world.recorded(), ["mac.quit", "mac.quit"])
        // The grid has the keys again.
        keyClick(Qt.Key_Right)
        compare(view.model.focusedCard, first)
    }

    function test_theColumnsFollowTheWidthAndTheSelectionNeverScrolls() {
        const view = make()
        const grid = findChild(view, "gridPage").item
        compare(grid.columns, 3)
        const rows = findChild(view, "cardRows")
        const top = rows.contentY
        keyClick(Qt.Key_Right)
        for (let i = 0; i < 4; ++i) keyClick(Qt.Key_Down)
        // Thirteen cards in rows of three: the last row, out of view.
        compare(view.model.focusedCard, world.ids()[12])
        compare(rows.contentY, top)

        view.width = 1240
        tryCompare(grid, "columns", 4)
        keyClick(Qt.Key_Up)
        compare(view.model.focusedCard, world.ids()[8])
    }

    function test_withReducedMotionThePagesOnlyFadeIn015s() {
        const view = make()
        view.Environment.reduceMotionOverride = true
        compare(view.switchAnimation.duration, 150)
        const grid = findChild(view, "gridPage")
        const detail = findChild(view, "detailPage")
        view.model.detail = first
        verify(detail.active)
        // Midway both pages stand in place; only their opacity moves.
        tryVerify(() => detail.opacity > 0 && detail.opacity < 1 || !grid.active)
        compare(detail.x, 0)
        compare(grid.x, 0)
        tryVerify(() => !grid.active)
        compare(detail.opacity, 1)
    }

    function test_withMotionTheDetailPageSlidesInFromTheTrailingEdge() {
        const view = make()
        view.Environment.reduceMotionOverride = false
        const grid = findChild(view, "gridPage")
        const detail = findChild(view, "detailPage")
        view.model.detail = first
        tryVerify(() => detail.x > 0 && grid.x < 0)
        tryVerify(() => !grid.active)
        compare(detail.x, 0)
        compare(detail.opacity, 1)
    }

    function test_aFilterChangeRemovesEveryRing() {
        const view = make()
        world.installFirst(3)
        keyClick(Qt.Key_Right)
        verify(findChild(tile(view, first), "tileRing").visible)
        mouseClick(findChild(findChild(view, "filterPicker"), "chip1"))
        compare(view.model.filter, "installed")
        compare(view.model.focusedCard, "")
        for (const id of world.ids().slice(0, 3)) verify(!findChild(tile(view, id), "tileRing").visible)
    }

    function test_anEmptyFilterShowsTheNoticeUnderTheBannersAndArrowsDoNothing() {
        const view = make()
        world.addOtherCopy("Old")
        world.installFirst(0)
        view.model.filter = "updates"
        waitForRendering(view)
        const empty = findChild(view, "emptyFilter")
        verify(empty.visible)
        verify(!findChild(view, "cardRows").visible)
        const banners = findChild(view, "banners")
        verify(banners.height > 0)
        verify(empty.mapToItem(view, 0, 0).y >= banners.mapToItem(view, 0, banners.height).y)
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Down)
        compare(view.model.focusedCard, "")
    }

    // Until the first scan the installed copies are unknown: no count and no notice claim any.
    function test_beforeTheFirstScanNeitherTheCountNorTheEmptyNoticeShows() {
        const view = make()
        view.model.filter = "installed"
        waitForRendering(view)
        compare(findChild(view, "headerLine").text, "")
        compare(findChild(view, "emptyFilter"), null)
        world.scan()
        tryCompare(findChild(view, "headerLine"), "text", "No apps installed yet.")
        tryVerify(() => findChild(view, "emptyFilter") !== null)
    }

    function test_theDetailPagesControlAndTheBarFollowEachVisit() {
        const view = make()
        world.installFirst(1)
        const barButton = findChild(view, "barButton")
        verify(barButton.visible)
        compare(barButton.text, "Install All")
        for (const visit of [[first, "Open"], [second, "Install"], [first, "Open"]]) {
            tryCompare(tile(view, visit[0]), "opacity", 1)
            mouseClick(findChild(tile(view, visit[0]), "tileName"))
            compare(view.model.detail, visit[0])
            const page = findChild(view, "detailPage").item
            const control = findChild(page, "detailMainControl")
            verify(control.visible, visit[0])
            compare(control.button.text, visit[1], visit[0])
            verify(!barButton.visible, "the grid's button stays on the grid")
            mouseClick(findChild(view, "back"))
            compare(view.model.detail, "")
            verify(barButton.visible)
            tryVerify(() => !findChild(view, "pageSwitch").running)
        }
    }

    function test_theBarsLineFollowsTheFilter() {
        const view = make()
        world.scan()
        const line = findChild(view, "barLine")
        const onAll = line.text
        verify(onAll.indexOf("Installing them all") >= 0, onAll)
        view.model.filter = "updates"
        verify(line.text !== onAll)
        verify(!findChild(view, "barButton").visible)
        view.model.filter = "all"
        compare(line.text, onAll)
    }

    function test_noBannerOnTheDetailPage() {
        const view = make()
        world.addOtherCopy("Old")
        tryVerify(() => findChild(view, "banners").height > 0)
        view.model.detail = first
        tryVerify(() => !findChild(view, "gridPage").active)
        compare(findChild(view, "banners"), null)
        compare(findChild(view, "emptyFilter"), null)
    }

    function test_theHeaderShowsTheNameVerbatimAndTheCount() {
        const view = make()
        compare(findChild(view, "productName").text, "Porvalis")
        compare(findChild(view, "productName").textFormat, Text.PlainText)
        world.installFirst(2)
        tryCompare(findChild(view, "headerLine"), "text", "2 installed.")
        // Under the window manager's title bar: no room kept for window buttons before the mark.
        compare(findChild(view, "headerMark").mapToItem(view, 0, 0).x, 24)
    }

    function test_moreIsAbsentWithoutACopyAndRevealsOnlyTheManagedCopy() {
        const view = make()
        world.installFirst(1)
        compare(findChild(tile(view, second), "more"), null)
        const more = findChild(tile(view, first), "more")
        verify(more.visible)
        world.clearRecorded()
        // Clicks reach a tile once it has arrived.
        tryCompare(tile(view, first), "opacity", 1)
        mouseClick(more)
        const menu = findChild(tile(view, first), "moreMenu")
        tryVerify(() => menu.opened)
        compare(view.model.detail, "")
        // The menu takes clicks once it has been drawn.
        waitForRendering(menu.contentItem)
        const reveal = findChild(menu.contentItem, "showInFinder")
        verify(reveal)
        mouseClick(reveal)
        compare(world.recorded().length, 1)
        verify(world.recorded()[0].startsWith("mac.reveal file://"))
        verify(world.recorded()[0].endsWith("/orvey.app"))
    }

    // A copy refused for good, as other users could change it: its card's More shows it in its
    // folder and moves it to the Trash after the usual question, and so does the notice of a refused
    // open.
    function test_aRefusedCopyIsOfferedForTheTrashFromItsCard() {
        const view = make()
        world.refuseFirst()
        const card = tile(view, first)
        tryCompare(card, "opacity", 1)
        const more = findChild(card, "more")
        verify(more && more.visible)
        world.clearRecorded()
        mouseClick(more)
        const menu = findChild(card, "moreMenu")
        tryVerify(() => menu.opened)
        waitForRendering(menu.contentItem)
        mouseClick(findChild(menu.contentItem, "showInFinder"))
        compare(world.recorded().length, 1)
        verify(world.recorded()[0].startsWith("mac.reveal file://"))
        verify(world.recorded()[0].endsWith("/orvey.app"))
        tryVerify(() => !menu.opened)
        mouseClick(more)
        tryVerify(() => menu.opened)
        waitForRendering(menu.contentItem)
        mouseClick(findChild(menu.contentItem, "remove"))
        world.settle()
        compare(world.confirmId(), "remove-" + first)
    }

    function test_theNoticeOfARefusedOpenOffersTheTrash() {
        const view = make()
        world.refuseFirst()
        world.open(first)
        const notice = findChild(view, "openNotice")
        tryVerify(() => notice.visible)
        waitForRendering(notice.item)
        const row = findChild(notice.item, "actions")
        const actions = []
        for (let i = 0; i < row.children.length; ++i) {
            if (row.children[i].objectName === "action") actions.push(row.children[i])
        }
        compare(actions.map(button => button.text), [HubCopy.text("confirm.moveToTrash"), Copy.text("menu.close")])
        compare(world.confirmId(), "")
        // The card takes clicks once it has come in and been drawn.
        waitForItemPolished(notice.item)
        waitForRendering(notice.item)
        tryVerify(() => actions[0].mapToItem(view, 0, 0).y + actions[0].height <= view.height)
        mouseClick(actions[0])
        tryVerify(() => !notice.visible)
        world.settle()
        compare(world.confirmId(), "remove-" + first)
    }

    // The Updates list over a copy whose folder stopped answering after the scan: the window keeps
    // turning while the card's icon waits on the copy, then shows the lettered tile.
    function test_theUpdatesListOverACopyThatDoesNotAnswer() {
        const view = make()
        world.installFirst(1)
        world.setUpdate(first, "2.0")
        if (!world.hangCopy(first)) skip("no FUSE file system can be mounted here")
        view.model.filter = "updates"
        waitForRendering(view)
        tryCompare(findChild(tile(view, first), "iconImage"), "status", Image.Error, 10000)
        verify(findChild(tile(view, first), "placeholder").visible)
        world.endHang()
    }

    function test_aClickOnTheNameOpensTheDetailsAndOnTheControlOnlyActs() {
        const view = make()
        world.installFirst(1)
        world.clearRecorded()
        mouseClick(findChild(tile(view, first), "tileControl"))
        world.settle()
        compare(view.model.detail, "")
        verify(world.recorded().some(line => line.startsWith("openApp ")))
        mouseClick(findChild(tile(view, first), "tileName"))
        compare(view.model.detail, first)
        compare(view.model.focusedCard, "")
    }

    function test_aLinkOnTheDetailPageOpensOnceThroughTheModelsCalls() {
        const view = make()
        view.model.detail = first
        tryVerify(() => !findChild(view, "pageSwitch").running && findChild(view, "moreAbout") !== null)
        const link = findChild(view, "moreAbout")
        tryVerify(() => link.visible && link.width > 0)
        world.clearRecorded()
        mouseClick(link)
        compare(world.recorded(), ["mac.open https://quellmark.example/orvey"])
    }

    function test_aLinkOpensOnceThroughTheModelsCallsAndOnlyHttps() {
        const view = make()
        const inside = findChild(view, "gridPage").item
        world.clearRecorded()
        for (const url of ["https://quellmark.example/orvey", "http://quellmark.example/orvey",
                           "file:///etc/passwd", "mailto:someone@else.example",
                           "mailto:help@quellmark.example"])
            inside.Environment.macCalls.open(url)
        compare(world.recorded(), ["mac.open https://quellmark.example/orvey",
                                   "mac.open mailto:help@quellmark.example"])
    }

    function test_aNameWithMarkupShowsAsWritten() {
        const view = make()
        const name = '<a href="https://x">x</a>'
        world.rename(first, name)
        const label = findChild(tile(view, first), "tileName")
        compare(label.text, name)
        compare(label.textFormat, Text.PlainText)
        compare(label.hoveredLink, "")
        compare(findChild(tile(view, first), "tileLine").textFormat, Text.PlainText)
    }

    function test_theCardButtonNamesTheAppAndDescribesItsState() {
        const view = make()
        const button = findChild(tile(view, first), "cardButton")
        compare(button.Accessible.name, "Orvey")
        verify(button.Accessible.description.endsWith("Opens details"))
        verify(button.Accessible.description.length > "Opens details".length)
    }

    function test_hoverAndContrastBorders() {
        const view = make()
        const card = tile(view, first)
        const border = findChild(card, "tileBorder")
        verify(!border.visible)
        DesktopLook.increasedContrastOverride = true
        verify(border.visible)
        compare(border.border.color, Ink.tertiary)
        mouseMove(card, card.width / 2, card.height / 2)
        tryVerify(() => card.hover)
        compare(border.border.color, Surface.fillStrong)
        mouseMove(view, 2, view.height - 2)
        tryVerify(() => !card.hover)
        compare(border.border.color, Ink.tertiary)

        card.Environment.offscreen = true
        mouseMove(card, card.width / 2, card.height / 2)
        const pointer = findChild(card, "cardHover")
        tryVerify(() => pointer.hovered)
        verify(!card.hover)
        compare(card.scale, 1)
    }
}
