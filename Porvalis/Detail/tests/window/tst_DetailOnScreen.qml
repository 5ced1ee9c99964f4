import QtQuick
import QtTest
import KestrinUI
import Porvalis
import "../../../tests/support/qml/LightAndDark.js" as Shots

// The detail page on a display server, where effects draw: the accent glow, and the page's
// screenshots in the light and the dark look.
TestCase {
    id: testCase
    name: "DetailOnScreen"
    when: windowShown
    visible: true
    width: 1000
    height: 760

    readonly property string tally: "com.quellmark.kestrin.tally"

    Component {
        id: stageComponent
        Item {
            id: stage
            required property PorvalisModel model
            property alias page: page
            property alias plain: plain
            property alias backdrop: backdrop
            width: testCase.width
            height: testCase.height
            Backdrop { id: backdrop; anchors.fill: parent }
            // A fixed colour under the glow, so that only the glow differs between the looks.
            Rectangle { id: plain; anchors.fill: parent; color: Surface.hex(0x808080, 1); visible: false }
            DetailPage { id: page; anchors.fill: parent; model: stage.model }
        }
    }

    function stage(model, appId) {
        const made = createTemporaryObject(stageComponent, testCase, {model: model})
        made.page.appId = appId
        model.detail = appId
        waitForRendering(made)
        return made
    }

    function named(root, name) {
        const found = findChild(root, name)
        verify(found, name)
        return found
    }

    // Every picture of the page's screenshots has loaded.
    function waitForShots(page) {
        const strip = named(page, "shotStrip")
        tryVerify(() => {
            const row = strip.contentItem.children[0]
            let ready = 0
            for (let i = 0; i < row.children.length; ++i) {
                const image = findChild(row.children[i], "thumbnailImage")
                if (image && image.status === Image.Ready) ++ready
            }
            return ready === 2
        }, 5000)
    }

    function save(target, name) {
        if (screenshotDir !== "") Shots.save(testCase, target, target, screenshotDir + name)
    }

    // How far a pixel lies from the plain grey under the glow.
    function lift(image, x, y) {
        const pixel = image.pixel(x, y)
        return Math.abs(pixel.r - 0.5) + Math.abs(pixel.g - 0.5) + Math.abs(pixel.b - 0.5)
    }

    function cleanup() {
        DesktopLook.darkOverride = undefined
    }

    function test_glowIsStrongerInDarkAndStaysWhileScrolling() {
        const made = stage(world.makeModel(), tally)
        made.backdrop.visible = false
        made.plain.visible = true
        // Left of the column, near the glow's centre; the top edge, where the mask clears it.
        const x = 100
        const y = Math.round(made.height * 0.22)
        DesktopLook.darkOverride = false
        waitForRendering(made)
        const light = grabImage(made)
        DesktopLook.darkOverride = true
        waitForRendering(made)
        const dark = grabImage(made)
        verify(lift(light, x, y) > 0.02, "the glow draws: " + lift(light, x, y))
        verify(lift(dark, x, y) > lift(light, x, y), lift(dark, x, y) + " > " + lift(light, x, y))
        verify(lift(dark, x, 1) < lift(dark, x, y) / 4, "the mask fades the glow in from the top")

        const scroll = named(made.page, "detailScroll")
        scroll.contentY = 300
        waitForRendering(made)
        const scrolled = grabImage(made)
        compare(scrolled.pixel(x, y), dark.pixel(x, y), "the glow does not move with the content")
    }

    function test_screenshots() {
        if (screenshotDir === "") skip("screenshots are saved only when a folder is given")
        // Scanned, as a started hub has: before its first scan a page offers no control.
        let model = world.makeModel()
        world.scan()
        let made = stage(model, tally)
        waitForShots(made.page)
        save(made, "detail-not-installed")

        model = world.makeModel()
        world.install(tally, "2.0")
        made = stage(model, tally)
        save(made, "detail-installed")

        model = world.makeModel()
        world.install(tally, "1.4")
        world.setUpdate(tally, "2.0")
        made = stage(model, tally)
        save(made, "detail-update-ready")

        made.page.historyOpen = true
        tryCompare(named(made.page, "whatsNewOpen"), "opacity", 1)
        const block = named(made.page, "whatsNewAbove")
        const scroll = named(made.page, "detailScroll")
        scroll.contentY = Math.min(block.mapToItem(scroll.contentItem, 0, 0).y - 20,
                                   scroll.contentHeight - scroll.height)
        save(made, "detail-history")

        model = world.makeModel()
        world.install(tally, "2.0")
        world.addOtherCopy("Downloads")
        world.setFailure(tally, "trash", "")
        made = stage(model, tally)
        save(made, "detail-failure")

        const page = named(made.page, "detailScroll")
        page.contentY = page.contentHeight - page.height
        save(made, "detail-links")
        page.contentY = 0

        model.shot = 0
        const viewer = named(made.page, "shotViewer")
        tryCompare(named(viewer, "shotImage"), "status", Image.Ready, 5000)
        save(made, "detail-viewer")

        model = world.makeModel()
        world.installChanged(tally)
        made = stage(model, tally)
        save(made, "detail-changed")

        model = world.makeModel()
        world.scan()
        made = stage(model, "com.quellmark.kestrin.lumen")
        verify(!named(made.page, "detailScrollBar").visible, "a page that fits shows no scroll bar")
        save(made, "detail-fits")

        model = world.makeModel()
        world.install(tally, "1.4")
        made = stage(model, tally)
        world.setUpdating(tally)
        tryVerify(() => !named(made.page, "removeButton").enabled)
        save(made, "detail-updating")
    }
}
