import QtQuick
import QtTest
import KestrinUI
import Porvalis

// Under a display server: the arcs' direction in pixels and the spinner's real loop.
TestCase {
    id: testCase
    name: "RingsOnScreen"
    when: windowShown
    visible: true
    width: 200
    height: 200

    Component { id: ringComponent; ProgressRingView { size: 100 } }
    Component { id: spinComponent; SpinArc { width: 100; height: 100 } }

    function accentAt(image, x, y) {
        const c = image.pixel(x, y)
        // The track is a faint grey; the arc is the accent's saturated colour.
        return Math.max(c.r, c.g, c.b) - Math.min(c.r, c.g, c.b) > 0.25
    }

    function test_aQuarterStartsAtTheTopAndRunsClockwise() {
        const ring = createTemporaryObject(ringComponent, testCase, {fraction: 0.25})
        tryCompare(ring, "shown", 0.25, 3000)
        waitForRendering(ring)
        const image = grabImage(ring)
        // Just right of twelve o'clock and just above three o'clock lie on the arc; just left of
        // twelve and just below three do not.
        verify(accentAt(image, 60, 2), "right of the top")
        verify(accentAt(image, 98, 40), "above the right")
        verify(!accentAt(image, 40, 2), "left of the top")
        verify(!accentAt(image, 98, 60), "below the right")
    }

    function test_onlyTheArcGlows() {
        const ring = createTemporaryObject(ringComponent, testCase, {fraction: 0.25, stoppable: true})
        tryCompare(ring, "shown", 0.25, 3000)
        waitForRendering(ring)
        const image = grabImage(ring)
        verify(ring.progress === "arc")
        // Far from the arc the inside of the ring is plain; next to the stop mark and inside the
        // track's lower and left sides it is as plain: neither of them glows.
        const plain = image.pixel(30, 50)
        for (const [x, y, where] of [[50, 57, "below the stop mark"], [50, 94, "above the track's bottom"],
                                     [6, 60, "right of the track's left side"]]) {
            const c = image.pixel(x, y)
            verify(Math.abs(c.r - plain.r) + Math.abs(c.g - plain.g) + Math.abs(c.b - plain.b) < 0.03, where)
        }
    }

    function turnedFrom(spin, angle) {
        return spin.angle > angle + 20 || spin.angle < angle - 300
    }

    function test_theSpinnerTurnsClockwiseAndStandsStillWhenReduced() {
        const spin = createTemporaryObject(spinComponent, testCase)
        tryVerify(() => spin.turning, 3000)
        const first = spin.angle
        tryVerify(() => turnedFrom(spin, first), 3000)
        spin.Environment.reduceMotionOverride = true
        tryVerify(() => !spin.turning, 3000)
        const stopped = spin.angle
        // A second spinner on the same clock: once it has turned, the stopped one has seen as many
        // frames.
        const other = createTemporaryObject(spinComponent, testCase, {x: 100})
        tryVerify(() => other.turning, 3000)
        const otherFirst = other.angle
        tryVerify(() => turnedFrom(other, otherFirst), 3000)
        compare(spin.angle, stopped)
    }
}
