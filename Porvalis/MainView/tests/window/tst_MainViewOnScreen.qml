import QtQuick
import QtTest
import KestrinUI
import Porvalis
import "../../../tests/support/qml/LightAndDark.js" as Shots

// The main view on a display server, where effects draw: the selection ring above the hover
// border, the keyboard focus shown at every Tab stop, and the screenshots, light and dark, of
// thirteen cards in mixed states, an empty filter, the header and the bar on a detail page, the
// focus on a filter chip and on pill buttons, a notice with its text selected, a copy refused for
// good on its card and in a notice, places that stop answering, and the first run without the
// maker's site; and what a notice's selection pastes.
TestCase {
    id: test
    name: "MainViewOnScreen"
    when: windowShown
    visible: true
    width: 940
    height: 660

    readonly property string first: "com.quellmark.kestrin.orvey"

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

    // Every tile in view has arrived and every switch has ended.
    function settled(view) {
        tryVerify(() => !findChild(view, "pageSwitch").running)
        const grid = findChild(view, "gridPage")
        if (grid.active) {
            for (const id of world.ids()) {
                const tile = findChild(view, "tile-" + id)
                if (tile) tryCompare(tile, "opacity", 1)
            }
        }
        waitForRendering(view)
    }

    function shot(view, grabbed, name) {
        if (screenshotDir !== "") Shots.save(test, view, grabbed, screenshotDir + name)
    }

    function distance(a, b) {
        return Math.abs(a.r - b.r) + Math.abs(a.g - b.g) + Math.abs(a.b - b.b)
    }

    // Gives the window the keyboard as a window manager does; on a bare display nothing does.
    function giveKeyboard(view) {
        const window = view.Window.window
        window.requestActivate()
        tryVerify(() => window.active, 5000, "the window is active")
    }

    // What holds the focus is a control that can act and shows the focus: the kit's ring, drawn
    // where the view shows it (its pixels changed since `before`), or the grid's selected card.
    function showsFocus(view, item, before, image) {
        const name = item.objectName
        verify(item.visible && item.enabled, name + " can act")
        if (name === "gridTabStop") {
            const tile = findChild(view, "tile-" + view.model.focusedCard)
            verify(tile !== null && findChild(tile, "tileRing").visible, "the selected card shows its ring")
            return
        }
        verify(typeof item.clicked === "function", name + " is a button")
        const ring = findChild(item, "focusRing")
        verify(ring !== null && ring.visible, name + " has the focus ring")
        // The middle of the ring's upper edge, outside the control's own shape.
        const at = ring.mapToItem(view, ring.width / 2, ring.border.width / 2)
        const x = Math.round(at.x)
        const y = Math.round(at.y)
        verify(x >= 0 && y >= 0 && x < view.width && y < view.height, name + "'s ring is in view at " + x + "," + y)
        verify(distance(image.pixel(x, y), before.pixel(x, y)) > 0.15, name + "'s ring is drawn at " + x + "," + y)
    }

    // Presses Tab until the focus comes back to its first stop, checking every stop; answers them.
    function tabThrough(view) {
        const stops = []
        let before = grabImage(view)
        for (let step = 0; step < 40; ++step) {
            keyClick(Qt.Key_Tab)
            waitForRendering(view)
            const item = view.Window.activeFocusItem
            verify(item !== null, "Tab " + step + " leaves the focus somewhere")
            if (stops.length > 0 && item === stops[0]) return stops
            const image = grabImage(view)
            showsFocus(view, item, before, image)
            stops.push(item)
            before = image
        }
        fail("Tab never comes back to its first stop")
    }

    function tabTo(view, item) {
        for (let step = 0; step < 40 && view.Window.activeFocusItem !== item; ++step) keyClick(Qt.Key_Tab)
        compare(view.Window.activeFocusItem, item)
        waitForRendering(view)
    }

    // From the start, Tab goes round the filter chips, the grid as one stop (its first card
    // selected), the banner's buttons and the bar's button, never to a card's own buttons; Space
    // on a chip chooses it. On a detail page it goes round the page's buttons and links.
    function test_everyTabStopShowsTheFocus() {
        const view = make()
        view.Environment.offscreen = true
        world.addOtherCopy("Old")
        world.installFirst(2)
        settled(view)
        giveKeyboard(view)

        const names = tabThrough(view).map(item => item.objectName)
        compare(view.model.focusedCard, first)
        for (const name of ["gridTabStop", "chip0", "chip1", "chip2", "reveal", "trash", "barButton"])
            verify(names.includes(name), name + " in " + names)
        for (const name of ["more", "mainControlPill", "mainControlRing"])
            verify(!names.includes(name), name + " in " + names)

        const chip = findChild(findChild(view, "filterPicker"), "chip1")
        tabTo(view, chip)
        shot(view, findChild(view, "header"), "MainView-focusChip")
        keyClick(Qt.Key_Space)
        compare(view.model.filter, "installed")
        tabTo(view, findChild(view, "barButton"))
        shot(view, findChild(view, "bottomBar"), "MainView-focusBarButton")

        view.model.detail = first
        settled(view)
        const pageNames = tabThrough(view).map(item => item.objectName)
        for (const name of ["back", "mainControlPill", "removeButton", "revealButton", "moreAbout", "revealOtherCopy"])
            verify(pageNames.includes(name), name + " in " + pageNames)
        tabTo(view, findChild(view, "removeButton"))
        shot(view, view, "MainView-focusDetailButton")
    }

    // Where a Tab stop shows on screen: the grid's is its selected card.
    function place(view, item) {
        const target = item.objectName === "gridTabStop" ? findChild(view, "tile-" + view.model.focusedCard) : item
        return target.mapToItem(view, 0, 0)
    }

    // Tab goes through the stops in the order they stand on screen, top to bottom and, in a row,
    // leading to trailing: the chips, the banner's buttons, the grid below them, the bar's button.
    function test_tabFollowsTheOrderOnScreen() {
        const view = make()
        view.Environment.offscreen = true
        world.addOtherCopy("Old")
        settled(view)
        giveKeyboard(view)
        let stops = tabThrough(view)
        const start = stops.findIndex(item => item.objectName === "chip0")
        verify(start >= 0)
        stops = stops.slice(start).concat(stops.slice(0, start))
        const names = stops.map(item => item.objectName)
        for (let i = 1; i < stops.length; ++i) {
            const before = place(view, stops[i - 1])
            const after = place(view, stops[i])
            const sameRow = Math.abs(after.y - before.y) < 12
            verify(sameRow ? after.x > before.x : after.y > before.y,
                   names[i] + " after " + names[i - 1] + " in " + names)
        }
    }

    // The selected card's ring is in the accent only while the grid holds the keyboard focus; with
    // the focus on a chip or on a banner's button above the grid it is neutral, so the focused
    // control's ring alone shows where the keys act.
    function test_theSelectionShowsUnfocusedWhileTheGridLacksTheFocus() {
        const view = make()
        view.Environment.offscreen = true
        world.installFirst(1)
        world.addOtherCopy("Old")
        settled(view)
        giveKeyboard(view)
        keyClick(Qt.Key_Right)
        const tile = findChild(view, "tile-" + first)
        const edge = tile.mapToItem(view, 1, tile.height / 2)
        const ringPixel = () => {
            waitForRendering(view)
            return grabImage(view).pixel(Math.round(edge.x), Math.round(edge.y))
        }
        verify(distance(ringPixel(), tile.Environment.accentTop) < 0.25, "the grid's ring is in the accent")
        tabTo(view, findChild(findChild(view, "filterPicker"), "chip1"))
        verify(findChild(tile, "tileRing").visible, "the selection still shows")
        verify(distance(ringPixel(), tile.Environment.accentTop) > 0.5, "the ring is no longer in the accent")
        shot(view, view, "MainView-focusChipWithSelection")
        tabTo(view, findChild(findChild(view, "banners"), "reveal"))
        verify(distance(ringPixel(), tile.Environment.accentTop) > 0.5, "a banner's button holds the focus")
        tabTo(view, findChild(view, "gridTabStop"))
        verify(distance(ringPixel(), tile.Environment.accentTop) < 0.25, "back on the grid, in the accent again")
    }

    // Return and Enter press the button that shows the focus ring, as Space does: the banner's over
    // the grid's selection, and on a detail page Remove… and Show in Folder over the page's main
    // action, which answers only while no button holds the focus.
    function test_returnPressesTheButtonThatShowsTheFocus() {
        const view = make()
        view.Environment.offscreen = true
        world.addOtherCopy("Old")
        settled(view)
        giveKeyboard(view)
        keyClick(Qt.Key_Right)
        compare(view.model.focusedCard, first)
        world.clearRecorded()
        tabTo(view, findChild(findChild(view, "banners"), "reveal"))
        keyClick(Qt.Key_Return)
        world.settle()
        compare(view.model.detail, "", "the selected card's page stays closed")
        compare(world.recorded().filter(line => line.startsWith("mac.reveal ")).length, 1, world.recorded())

        view.model.detail = first
        settled(view)
        const opened = () => world.recorded().filter(line => line.startsWith("openApp ")).length
        world.clearRecorded()
        tabTo(view, findChild(view, "revealButton"))
        keyClick(Qt.Key_Return)
        world.settle()
        compare(opened(), 0, "Show in Folder does not open the app")
        compare(world.recorded().filter(line => line.startsWith("mac.reveal ")).length, 1, world.recorded())

        tabTo(view, findChild(view, "removeButton"))
        keyClick(Qt.Key_Enter, Qt.KeypadModifier)
        world.settle()
        compare(world.confirmId(), "remove-" + first)
        compare(opened(), 0, "Remove… does not open the app")
    }

    function test_theRingIsDrawnOverTheHoverBorder() {
        const view = make()
        world.installFirst(1)
        settled(view)
        keyClick(Qt.Key_Right)
        const tile = findChild(view, "tile-" + first)
        mouseMove(tile, tile.width / 2, tile.height / 2)
        tryVerify(() => tile.hover)
        tryCompare(tile, "scale", 1.006)
        waitForRendering(view)
        verify(findChild(tile, "tileBorder").visible)
        // The middle of the left edge, a point inside the lifted card's 2-point ring.
        const edge = tile.mapToItem(view, -tile.width * 0.003 + 1, tile.height / 2)
        const image = grabImage(view)
        const pixel = image.pixel(Math.round(edge.x), Math.round(edge.y))
        // Edges are smoothed: the pixel leans to the ring's colour, far from the border's.
        verify(distance(pixel, tile.Environment.accentTop) < 0.25, "ring colour " + pixel)
        verify(distance(pixel, tile.Environment.accentTop) < distance(pixel, Surface.fillStrong))
    }

    // The first frame makes the rows it shows; the rows below the view are made once it is drawn,
    // so that the first scroll makes none: here the fifth row, below the four the view makes for
    // what it shows.
    function test_theRowsBelowTheViewAreMadeOnceDrawn() {
        const view = make()
        tryVerify(() => world.ids().every(id => findChild(view, "tile-" + id) !== null), 3000,
                  "every row is made")
    }

    function test_screenshots() {
        const view = make()
        // Drawn into images: every change shows at once, still.
        view.Environment.offscreen = true
        world.mixStates()
        settled(view)
        // A selected card shows its ring.
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        waitForRendering(view)
        shot(view, view, "MainView-cards")
        const rows = findChild(view, "cardRows")
        rows.contentY = rows.contentHeight - rows.height + rows.bottomMargin
        waitForRendering(view)
        shot(view, view, "MainView-cards-end")
        rows.contentY = -rows.topMargin

        view.model.filter = "updates"
        world.drop("com.quellmark.kestrin.torsel")
        world.drop("com.quellmark.kestrin.quiplet")
        world.drop("com.quellmark.kestrin.flimet")
        settled(view)
        verify(findChild(view, "emptyFilter").visible)
        shot(view, view, "MainView-emptyFilter")

        view.model.detail = first
        settled(view)
        verify(findChild(view, "back").visible)
        shot(view, view, "MainView-detailHeader")
    }

    // A notice of a link nothing opened, its text selected.
    function test_noticeScreenshots() {
        const view = make()
        view.Environment.offscreen = true
        settled(view)
        OpenNotices.report("mailto:help@quellmark.example?subject=Porvalis%20support", view.Window.window)
        const notice = findChild(view, "openNotice")
        const title = findChild(notice, "title")
        waitForItemPolished(notice.item)
        mouseDrag(title, 2, title.height / 2, title.width - 4, 0)
        verify(title.selectedText !== "")
        shot(view, notice, "MainView-noticeSelected")
        OpenNotices.dismiss()
    }

    // The hub started again while an app it installed kept running: the window's content is made
    // before the window it is put in (QmlWindows), and the first scan, which finds the copy and that
    // it runs, lands meanwhile. Its card, as every installed card, shows its More button at its left
    // and its Open at its right, and both answer.
    function test_aCardAfterARestartWithItsAppRunningShowsItsControls() {
        const model = world.makeModel()
        world.leaveFirstRunning()
        const view = viewComponent.createObject(null, { model: model })
        verify(view !== null)
        world.scan()
        view.parent = test
        view.forceActiveFocus()
        settled(view)
        const tile = findChild(view, "tile-" + first)
        verify(tile !== null)
        tryVerify(() => findChild(tile, "tileState").text.includes("Running in your menu bar"), 3000,
                  findChild(tile, "tileState").text)
        const more = findChild(tile, "more")
        verify(more !== null && more.visible && more.width > 0, "the card shows its More button")
        const control = findChild(tile, "tileControl")
        const moreRight = more.mapToItem(tile, more.width, 0).x
        const controlLeft = control.mapToItem(tile, 0, 0).x
        const controlRight = control.mapToItem(tile, control.width, 0).x
        verify(moreRight < tile.width / 2, "More at the card's left: " + moreRight)
        verify(controlLeft > tile.width / 2 && controlRight <= tile.width, "Open at the card's right: " + controlLeft)
        fuzzyCompare(tile.width - controlRight, more.mapToItem(tile, 0, 0).x, 1)
        mouseClick(more)
        const menu = findChild(tile, "moreMenu")
        tryVerify(() => menu !== null && menu.opened)
        menu.close()
        tryVerify(() => !menu.visible)
        view.destroy()
    }

    // Whatever the user selects of a notice's text, every clipboard gets it as written: the one Ctrl+C
    // fills and the selection a middle click pastes, which the text item fills itself, both without
    // the characters that keep a path whole on its line.
    function test_theSelectionPastesAsWritten_data() {
        return [
            { tag: "a drag over all of it", how: "all" },
            { tag: "a double click on a name", how: "double" },
            { tag: "a drag from a space within the path to its end", how: "tail" },
        ]
    }

    function test_theSelectionPastesAsWritten(data) {
        const view = make()
        settled(view)
        giveKeyboard(view)
        const path = "/home/ana/Applications/Tools of the box/Velvik Draw.app"
        const written = "No program on your computer opened “" + path + "”."
        OpenNotices.report(path, view.Window.window)
        const notice = findChild(view, "openNotice")
        const title = findChild(notice, "title")
        waitForItemPolished(notice.item)
        const at = index => {
            const box = title.positionToRectangle(index)
            return Qt.point(box.x + 1, box.y + box.height / 2)
        }
        const name = at(title.text.indexOf("Tools") + 2)
        if (data.how === "all") {
            mouseDrag(title, 1, 4, title.width - 2, title.height - 6)
        } else if (data.how === "double") {
            mouseDoubleClickSequence(title, name.x, name.y)
        } else {
            // From a space within the path, shown with the joiners around it.
            const from = at(title.text.indexOf(" ", title.text.indexOf("Tools")))
            const end = title.positionToRectangle(title.text.length)
            mouseDrag(title, from.x, from.y, end.x - from.x + 1, end.y - from.y)
        }
        const selected = title.selectedText
        verify(selected !== "", "something is selected")
        tryVerify(() => world.middleClickText() !== "" && written.includes(world.middleClickText()), 3000,
                  "a middle click pastes " + JSON.stringify(world.middleClickText()))
        keyClick(Qt.Key_C, Qt.ControlModifier)
        compare(world.clipboardText(), world.middleClickText())
        if (data.how === "all") {
            compare(world.middleClickText(), written)
            view.Environment.offscreen = true
            waitForRendering(view)
            shot(view, notice, "MainView-noticePathSelected")
        }
        if (data.how === "tail") verify(world.middleClickText().startsWith(" of the box/"), world.middleClickText())
        OpenNotices.dismiss()
    }

    // A copy refused for good, as other users could change it: its card says why, its menu open on
    // the folder and the Trash, and the notice of a refused open offers the Trash.
    function test_refusedCopyScreenshots() {
        const view = make()
        view.Environment.offscreen = true
        world.refuseFirst()
        settled(view)
        const card = findChild(view, "tile-" + first)
        mouseClick(findChild(card, "more"))
        const menu = findChild(card, "moreMenu")
        tryVerify(() => menu.opened)
        waitForRendering(view)
        shot(view, view, "MainView-refusedCard")
        menu.close()
        tryVerify(() => !menu.visible)

        world.open(first)
        const notice = findChild(view, "openNotice")
        tryVerify(() => notice.visible)
        waitForItemPolished(notice.item)
        waitForRendering(view)
        shot(view, view, "MainView-refusedNotice")
        OpenNotices.dismiss()
    }

    // Places that stop answering: the silent Downloads folder said once above the cards, the refused
    // copy whose folder does not answer and the install that met its name not answering each on its
    // card, their paths broken only between names.
    function test_silentPlacesScreenshots() {
        const view = make()
        view.Environment.offscreen = true
        world.silencePlaces()
        settled(view)
        const banners = findChild(view, "banners")
        tryVerify(() => findChild(banners, "detail") !== null)
        compare(findChild(banners, "title").text, "“Downloads” doesn't answer")
        compare(UnbrokenPaths.copied(findChild(banners, "detail").text),
                "Porvalis can't look in the folder “/mnt/share/My Apps/Downloads” for other copies of the "
                + "apps. Try again when it answers.")
        const refused = findChild(view, "tile-" + first)
        compare(findChild(refused, "tileState").text, "“Applications” doesn't answer")
        const failed = findChild(view, "tile-com.quellmark.kestrin.torsel")
        compare(UnbrokenPaths.copied(findChild(failed, "tileLine").text),
                "Something named Torsel in your Applications folder doesn't answer. Check the connection to "
                + "it, then try again once it answers.")
        waitForRendering(view)
        shot(view, view, "MainView-silentPlaces")
    }

    // The first run without the maker's site: the shipped cards and the failed check in the bar.
    function test_offlineScreenshots() {
        const view = make()
        view.Environment.offscreen = true
        world.offline()
        world.scan()
        settled(view)
        compare(findChild(view, "bottomBar").button.title, "Check Again")
        shot(view, view, "MainView-offline")
    }
}
