import QtQuick
import QtTest
import KestrinUI
import Porvalis
import "../../../tests/support/qml/LightAndDark.js" as Shots

// The main view on a display server, where effects draw: the selection ring above the hover
// border, and the screenshots, light and dark, of thirteen cards in mixed states, an empty filter,
// the header and the bar on a detail page, and the first run without the maker's site.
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

    function shot(view, name) {
        if (screenshotDir !== "") Shots.save(test, view, view, screenshotDir + name)
    }

    function distance(a, b) {
        return Math.abs(a.r - b.r) + Math.abs(a.g - b.g) + Math.abs(a.b - b.b)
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
        shot(view, "MainView-cards")
        const rows = findChild(view, "cardRows")
        rows.contentY = rows.contentHeight - rows.height + rows.bottomMargin
        waitForRendering(view)
        shot(view, "MainView-cards-end")
        rows.contentY = -rows.topMargin

        view.model.filter = "updates"
        world.drop("com.quellmark.kestrin.torsel")
        world.drop("com.quellmark.kestrin.quiplet")
        world.drop("com.quellmark.kestrin.flimet")
        settled(view)
        verify(findChild(view, "emptyFilter").visible)
        shot(view, "MainView-emptyFilter")

        view.model.detail = first
        settled(view)
        verify(findChild(view, "back").visible)
        shot(view, "MainView-detailHeader")
    }

    // The first run without the maker's site: the shipped cards and the failed check in the bar.
    function test_offlineScreenshots() {
        const view = make()
        view.Environment.offscreen = true
        world.offline()
        settled(view)
        compare(findChild(view, "bottomBar").button.title, "Check Again")
        shot(view, "MainView-offline")
    }
}
