import QtQuick
import QtTest
import KestrinUI

TestCase {
    id: testCase
    name: "NotchContainer"
    when: windowShown
    visible: true
    width: 400
    height: 200

    Component {
        id: container
        NotchContainer {
            x: 100
            y: 0
            Rectangle { width: 200; height: 32; color: "transparent" }
        }
    }

    function test_tellsHoverAndMovesInItsOwnCoordinates() {
        const made = createTemporaryObject(container, testCase)
        const hovers = []
        const moves = []
        made.hovered.connect(inside => hovers.push(inside))
        made.moved.connect(position => moves.push(position))
        compare(made.width, 200)
        mouseMove(testCase, 20, 10)
        compare(hovers, [])
        mouseMove(testCase, 150, 10)
        tryCompare(made, "inside", true)
        mouseMove(testCase, 160, 12)
        tryVerify(() => moves.length > 0 && moves[moves.length - 1].x === 60 && moves[moves.length - 1].y === 12)
        mouseMove(testCase, 350, 150)
        tryCompare(made, "inside", false)
        compare(hovers, [true, false])
    }
}
