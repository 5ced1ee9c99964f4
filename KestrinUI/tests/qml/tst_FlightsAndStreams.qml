import QtQuick
import QtTest
import KestrinUI

TestCase {
    id: testCase
    name: "FlightsAndStreams"
    when: windowShown
    visible: true
    width: 400
    height: 300

    Component { id: flightList; DockFlightList {} }
    Component { id: spy; SignalSpy {} }
    Component {
        id: flights
        DockFlights {
            width: 400
            height: 300
            face: Component { Rectangle { objectName: "flightFace"; color: Ink.primary } }
        }
    }
    Component {
        id: stream
        FlowStream {
            width: 200
            height: 20
            size: 6
            gap: 18
            route: (w, h) => "M0 %1 L%2 %1".arg(h / 2).arg(w)
        }
    }
    Component {
        id: breathing
        BreathingShape {
            width: 40
            height: 40
            stopsAfter: 30
            shape: (w, h) => "M0 0 L%1 0 L%1 %2 Z".arg(w).arg(h)
        }
    }

    function test_aLandingRemovesOnlyItsFlight() {
        const list = createTemporaryObject(flightList, testCase)
        const first = list.launch(Qt.rect(0, 0, 40, 40), Qt.rect(300, 200, 20, 20), "a", false)
        const view = createTemporaryObject(flights, testCase, {flights: list})
        const second = list.launch(Qt.rect(0, 0, 40, 40), Qt.rect(300, 200, 20, 20), "b", true)
        verify(first !== second)
        compare(list.count, 2)
        tryCompare(list, "count", 0, 5000)
    }

    function test_aFrozenFlightNeverLands() {
        const list = createTemporaryObject(flightList, testCase)
        const view = createTemporaryObject(flights, testCase, {flights: list, frozen: 0.5})
        list.launch(Qt.rect(0, 0, 40, 40), Qt.rect(200, 100, 20, 20), "a", false)
        // The same flight launched after it without freezing: once that one has landed, the frozen
        // one has had all the time it would need.
        const freeList = createTemporaryObject(flightList, testCase)
        createTemporaryObject(flights, testCase, {flights: freeList})
        freeList.launch(Qt.rect(0, 0, 40, 40), Qt.rect(200, 100, 20, 20), "a", false)
        compare(freeList.count, 1)
        tryCompare(freeList, "count", 0, 5000)
        compare(list.count, 1)
        const face = findChild(view, "face")
        compare(face.scale, 0.65)
        compare(face.x + face.width / 2, 115)
        compare(face.y + face.height / 2, 65)
    }

    function test_runningAgainStartsFromPhaseZero() {
        const s = createTemporaryObject(stream, testCase, {running: true})
        tryVerify(() => s.phase < -0.1, 3000)
        s.running = false
        compare(s.phase, 0)
        s.running = true
        verify(s.phase > -0.1)
        tryVerify(() => s.phase < -0.1, 3000)
    }

    function test_theSamePlayValueBreathesOncePerPeriod() {
        const b = createTemporaryObject(breathing, testCase, {play: 1})
        const starts = createTemporaryObject(spy, testCase, {target: findChild(b, "breathRule"), signalName: "started"})
        tryVerify(() => b.breathing)
        for (let i = 0; i < 20; ++i)
            b.play = 1
        b.color = Ink.tertiary
        compare(starts.count, 0, "the same value keeps the running breath")
        b.play = 2
        b.play = 2
        compare(starts.count, 1, "a new value restarts the period")
        verify(b.breathing)
        b.Environment.reduceMotionOverride = true
        tryVerify(() => !b.breathing)
        compare(findChild(b, "body").opacity, 1)
    }
}
