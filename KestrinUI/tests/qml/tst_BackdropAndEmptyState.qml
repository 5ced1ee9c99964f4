import QtQuick
import QtTest
import KestrinUI

TestCase {
    id: testCase
    name: "BackdropAndEmptyState"
    when: windowShown
    // A test case is hidden by default; input reaches only what is shown.
    visible: true
    width: 500
    height: 500

    Component { id: backdrop; Backdrop { width: 200; height: 150 } }
    Component {
        id: emptyState
        EmptyState { width: 420; symbol: "checkmark"; title: "All up to date"; line: "Every app is current." }
    }
    Component { id: progress; GlassProgress { width: 200; barHeight: 8; title: "Download" } }

    function test_offscreenBackdropHasNoBlurAndOpaqueCorners() {
        const b = createTemporaryObject(backdrop, testCase)
        b.Environment.offscreen = true
        compare(findChild(b, "blur").item, null)
        compare(b.look.blur, false)
        compare(b.look.topOpacity, 1)
        waitForRendering(b)
        const image = grabImage(b)
        for (const [x, y] of [[0, 0], [199, 0], [0, 149], [199, 149]])
            compare(image.pixel(x, y).a, 1, "corner " + x + "," + y)
    }

    function test_backdropFollowsTheLookAndItsAccentRecoloursOnlyTheGlow() {
        const b = createTemporaryObject(backdrop, testCase)
        compare(findChild(b, "blur").item !== null, true)
        DesktopLook.darkOverride = true
        compare(b.look.glowOpacity, 0.30)
        compare(b.look.screenBlend, true)
        DesktopLook.darkOverride = false
        compare(b.look.glowOpacity, 0.22)
        compare(b.look.screenBlend, false)
        DesktopLook.darkOverride = undefined

        const stops = findChild(b, "base").gradient.stops
        // Colours as text: a colour read from a property stays tied to it.
        const top = String(stops[0].color)
        const bottom = String(stops[1].color)
        const glow = String(b.glowColor)
        b.Environment.accent = Accent.forPair("velvik")
        verify(String(b.glowColor) !== glow)
        compare(b.glowColor, b.Environment.accentTop)
        compare(String(stops[0].color), top)
        compare(String(stops[1].color), bottom)
    }

    // The glow is painted, so the software scene graph these tests run on shows it, in either look:
    // the top edge's middle is lit by it, the top corner is not.
    function test_glowShowsUnderTheSoftwareSceneGraph() {
        for (const dark of [false, true]) {
            DesktopLook.darkOverride = dark
            const b = createTemporaryObject(backdrop, testCase, {width: 480, height: 200})
            b.Environment.offscreen = true
            waitForRendering(b)
            const image = grabImage(b)
            const middle = image.pixel(240, 0)
            const corner = image.pixel(0, 0)
            compare(corner.a, 1, dark ? "dark" : "light")
            verify(Math.abs(middle.r - corner.r) + Math.abs(middle.g - corner.g) + Math.abs(middle.b - corner.b) > 0.05,
                   (dark ? "dark: " : "light: ") + middle + " against " + corner)
        }
        DesktopLook.darkOverride = undefined
    }

    function test_backdropIsOpaqueUnderReducedTransparency() {
        const b = createTemporaryObject(backdrop, testCase)
        DesktopLook.reduceTransparencyOverride = true
        compare(b.look.topOpacity, 1)
        compare(b.look.bottomOpacity, 1)
        DesktopLook.reduceTransparencyOverride = undefined
    }

    function test_emptyStateWithoutActionHasNoButtonAndNoGap() {
        const bare = createTemporaryObject(emptyState, testCase)
        compare(findChild(bare, "action").visible, false)
        compare(findChild(bare, "gap").height, 0)
        const withAction = createTemporaryObject(emptyState, testCase, {action: {title: "Try Again", run: () => {}}})
        compare(findChild(withAction, "action").visible, true)
        compare(findChild(withAction, "gap").height, 16)
        compare(withAction.implicitHeight - bare.implicitHeight, 16 + findChild(withAction, "action").height)
    }

    function test_emptyStateActionRunsAndTheBadgeIsHidden() {
        let ran = 0
        const state = createTemporaryObject(emptyState, testCase, {action: {title: "Go", run: () => { ran += 1 }}})
        mouseClick(findChild(state, "action"))
        compare(ran, 1)
        compare(findChild(state, "badge").Accessible.ignored, true)
        compare(findChild(state, "title").Accessible.role, Accessible.Heading)
    }

    function test_longLineWrapsWithin340AndIsNeverCut() {
        const state = createTemporaryObject(emptyState, testCase, {line: "word ".repeat(80)})
        const line = findChild(state, "line")
        compare(line.width, 340)
        verify(line.lineCount > 3)
        compare(line.truncated, false)
    }

    function test_progressFillIsAtLeastACircleAndJumpsUnderReducedMotion() {
        const bar = createTemporaryObject(progress, testCase)
        bar.Environment.reduceMotionOverride = true
        const fill = findChild(bar, "fill")
        compare(fill.width, 8)
        bar.value = 0.5
        compare(fill.width, 100)
        bar.value = 7
        compare(fill.width, 200)
        bar.value = NaN
        compare(fill.width, 8)
        compare(bar.Accessible.role, Accessible.ProgressBar)
        compare(bar.Accessible.name, "Download")

        const moving = createTemporaryObject(progress, testCase)
        moving.Environment.reduceMotionOverride = false
        const movingFill = findChild(moving, "fill")
        moving.value = 1
        verify(movingFill.width < 200)
        tryCompare(movingFill, "width", 200)
    }
}
