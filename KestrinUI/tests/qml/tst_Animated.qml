import QtQuick
import QtQuick.Window
import QtTest
import KestrinUI

TestCase {
    id: testCase
    name: "Animated"
    when: windowShown
    width: 300
    height: 200

    Component {
        id: windowWithLoop
        Window {
            property alias view: view
            width: 100
            height: 100
            visible: true
            LoopLayerView {
                id: view
                width: 40
                height: 40
                loop: NumberAnimation { target: box; property: "x"; from: 0; to: 10; duration: 1000; loops: Animation.Infinite }
                Item { id: box }
            }
        }
    }
    Component {
        id: bareView
        LoopLayerView {
            property var drawn: []
            loop: NumberAnimation { target: box; property: "x"; from: 0; to: 10; duration: 1000; loops: Animation.Infinite }
            Item { id: box }
        }
    }
    Component { id: pulseDot; PulseDot { size: 14 } }
    Component { id: shimmer; Shimmer { width: 100; height: 20 } }
    Component { id: stateSymbol; StateSymbol { size: 24 } }
    Component { id: rollingNumber; RollingNumber { value: 8; text: "8" } }
    Component { id: flowDashes; FlowDashes { width: 100; height: 20; from: Qt.point(0, 0.5); to: Qt.point(1, 0.5) } }

    function loopViewIn(item) {
        if (item.expired !== undefined && item.pixelRatio !== undefined)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = loopViewIn(item.children[i])
            if (found) return found
        }
        return null
    }

    function checkIn(item) {
        if (item.showsFinalState !== undefined) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = checkIn(item.children[i])
            if (found) return found
        }
        return null
    }

    function test_hidingTheWindowTakesTheLoopOff() {
        const window = createTemporaryObject(windowWithLoop, testCase)
        tryCompare(window.view, "running", true)
        window.visible = false
        tryCompare(window.view, "running", false)
        window.visible = true
        tryCompare(window.view, "running", true)
        window.view.reduceMotion = true
        compare(window.view.running, false)
        window.view.reduceMotion = false
        compare(window.view.running, true)
    }

    function test_theTimeLimitStopsTheLoopForGood() {
        const window = createTemporaryObject(windowWithLoop, testCase)
        tryCompare(window.view, "running", true)
        window.view.stopsAfter = 0.05
        window.view.loop = window.view.loop
        tryCompare(window.view, "expired", true)
        compare(window.view.running, false)
        // A view without a limit in the same window says when the window is shown again.
        const witness = createTemporaryObject(bareView, window.contentItem)
        tryCompare(witness, "running", true)
        window.visible = false
        tryCompare(witness, "running", false)
        window.visible = true
        tryCompare(witness, "running", true)
        window.view.refresh(false)
        compare(window.view.running, false)
        window.view.stopsAfter = undefined
        window.view.loop = window.view.loop
        compare(window.view.expired, false)
        compare(window.view.running, true)
    }

    function test_destroyingAViewWithItsDeadlinePendingIsSafe() {
        const window = createTemporaryObject(windowWithLoop, testCase)
        const later = createTemporaryObject(windowWithLoop, testCase)
        tryCompare(window.view, "running", true)
        tryCompare(later.view, "running", true)
        let expiredAlive = false
        window.view.expiredChanged.connect(() => expiredAlive = true)
        window.view.stopsAfter = 0.3
        window.view.loop = window.view.loop
        window.view.destroy()
        // A deadline armed later and longer: once it has passed, a timer outliving the destroyed
        // view would have fired into freed memory.
        later.view.stopsAfter = 0.5
        later.view.loop = later.view.loop
        tryCompare(later.view, "expired", true, 5000)
        verify(!expiredAlive, "the view was still there at its deadline")
        verify(window.visible)
    }

    function test_drawIsCalledAtOnceWithoutAWindow() {
        const view = createTemporaryObject(bareView, null)
        const looks = []
        view.draw = function(appearance) { looks.push(appearance) }
        compare(looks.length, 1)
        compare(looks[0], DesktopLook.dark ? "dark" : "light")
        compare(view.pixelRatio, 2)
        compare(view.running, false)
        view.width = 30
        compare(looks.length, 2)
    }

    function test_drawFollowsTheAppearance() {
        const view = createTemporaryObject(bareView, testCase)
        const looks = []
        view.draw = function(appearance) { looks.push(appearance) }
        DesktopLook.darkOverride = true
        DesktopLook.darkOverride = false
        DesktopLook.darkOverride = undefined
        compare(looks.slice(0, 3), [looks[0], "dark", "light"])
    }

    function test_pulseDotOffscreenIsASolidDotWithoutALoop() {
        const dot = createTemporaryObject(pulseDot, testCase)
        verify(loopViewIn(dot) !== null)
        dot.Environment.offscreen = true
        compare(loopViewIn(dot), null)
        const still = dot.children[dot.children.length - 1].item
        compare(still.color, dot.Environment.accentTop)
        compare(still.opacity, 1)
        compare(still.width, 14)
    }

    function test_pulseDotWithReducedMotionStaysOpaque() {
        const dot = createTemporaryObject(pulseDot, testCase)
        const view = loopViewIn(dot)
        dot.Environment.reduceMotionOverride = false
        tryCompare(view, "running", true)
        tryVerify(function() { return view.children[0].opacity < 1 })
        dot.Environment.reduceMotionOverride = true
        compare(view.running, false)
        compare(view.children[0].opacity, 1)
    }

    SignalSpy { id: sweeps; signalName: "swept" }

    function test_shimmerSweepsOnceForEachNewTrigger() {
        const band = createTemporaryObject(shimmer, testCase, {trigger: 1})
        band.Environment.reduceMotionOverride = false
        sweeps.clear()
        sweeps.target = band
        band.trigger = 1
        band.trigger = 1
        compare(sweeps.count, 0)
        band.trigger = 2
        band.trigger = 2
        band.trigger = "three"
        compare(sweeps.count, 2)
        band.Environment.reduceMotionOverride = true
        band.trigger = 4
        compare(sweeps.count, 2)
    }

    function test_stateSymbolDrawsTheCheckOnlyWhenTurnedDoneOnScreen() {
        const made = createTemporaryObject(stateSymbol, testCase, {face: StateFace.done()})
        compare(checkIn(made), null)
        const turned = createTemporaryObject(stateSymbol, testCase, {face: StateFace.waiting()})
        turned.face = StateFace.done()
        const check = checkIn(turned)
        verify(check !== null)
        tryCompare(check, "showsFinalState", true)
        turned.face = StateFace.working()
        compare(checkIn(turned), null)
        turned.face = StateFace.done()
        verify(checkIn(turned) !== null)
    }

    function test_rollingNumberRollsOnlyWithMotion() {
        const number = createTemporaryObject(rollingNumber, testCase)
        number.Environment.reduceMotionOverride = false
        const cell = number.children[0].children[0]
        const shown = cell.children[0]
        number.value = 9
        number.text = "9"
        compare(shown.text, "9")
        verify(shown.y > 0, "the new digit comes up from below")
        tryCompare(shown, "y", 0)
        compare(number.Accessible.name, "9")

        number.Environment.reduceMotionOverride = true
        number.value = 7
        number.text = "7"
        compare(shown.text, "7")
        compare(shown.y, 0)
    }

    function test_flowDashesHoldStillAtZeroSpeedAndOffscreen() {
        const dashes = createTemporaryObject(flowDashes, testCase)
        dashes.Environment.reduceMotionOverride = false
        const view = loopViewIn(dashes)
        tryCompare(view, "running", true)
        dashes.cyclesPerSecond = 0
        compare(view.running, false)
        dashes.cyclesPerSecond = 2
        compare(view.running, true)
        dashes.Environment.offscreen = true
        compare(loopViewIn(dashes), null)
    }
}
