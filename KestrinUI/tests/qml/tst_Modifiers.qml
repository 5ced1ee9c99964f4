import QtQuick
import QtQuick.Window
import QtTest
import KestrinUI

TestCase {
    id: testCase
    name: "Modifiers"
    when: windowShown
    width: 300
    height: 200

    Component { id: arriving; Rectangle { width: 20; height: 20; Arrive.index: 3 } }
    Component {
        id: hiddenArriving
        Window {
            property alias item: item
            width: 60
            height: 60
            Rectangle { id: item; width: 20; height: 20; Arrive.index: 1 }
        }
    }
    // A view that makes most of its rows as its window lays out the first frame, as a list does
    // that has room only once its window shows.
    Component {
        id: viewArriving
        Window {
            id: viewWindow
            property alias list: list
            // Each row's opacity as the first frame takes the scene: -1 for a row not made yet.
            property var first: []
            width: 60
            height: 200
            Environment.reduceMotionOverride: false
            onAfterAnimating: {
                if (first.length > 0) return
                const opacities = []
                for (let i = 0; i < list.count; ++i) {
                    const row = list.itemAtIndex(i)
                    opacities.push(row ? row.opacity : -1)
                }
                first = opacities
            }
            ListView {
                id: list
                width: 60
                height: viewWindow.visible ? 60 : 20
                cacheBuffer: 0
                model: 5
                delegate: Rectangle { width: 20; height: 20; Arrive.index: index }
            }
        }
    }
    Component {
        id: bumping
        Rectangle {
            property int count: 0
            width: 20
            height: 20
            Bump.on: count
            Bump.scale: 1.2
        }
    }
    Component {
        id: lifting
        Window {
            property alias card: card
            width: 200
            height: 120
            visible: true
            Rectangle { id: card; x: 20; y: 20; width: 100; height: 60; HoverLift.radius: 12 }
        }
    }
    // Fades in over the brief timing from when it is made: once it is whole, an animation of that
    // timing started before it has finished too.
    Component {
        id: briefWitness
        Item { NumberAnimation on opacity { from: 0; to: 1; duration: Motion.brief.duration } }
    }
    // A window of its own: the test case itself is an invisible item.
    Component {
        id: growing
        Window {
            property alias scope: scope
            property alias small: small
            property alias large: large
            width: 300
            height: 200
            visible: true
            GrowsScope {
                id: scope
                anchors.fill: parent
                Rectangle { id: small; x: 10; y: 10; width: 20; height: 20; Grows.id: "card" }
                Rectangle { id: large; x: 100; y: 50; width: 150; height: 100; visible: false; Grows.id: "card" }
            }
        }
    }

    function test_arriveOffscreenIsInPlaceAtOnce() {
        const item = createTemporaryObject(arriving, testCase)
        item.Environment.offscreen = true
        tryCompare(item.Arrive, "shown", true)
        compare(item.opacity, 1)
    }

    // Made with its window, the item is in the window's first frame, whole and in place.
    function test_arriveStandsInPlaceInAWindowNotYetShown() {
        const window = createTemporaryObject(hiddenArriving, testCase)
        verify(!window.visible)
        compare(window.item.opacity, 1)
        compare(window.item.Arrive.shown, true)
        window.visible = true
        waitForRendering(window.item)
        compare(window.item.opacity, 1, "it does not arrive once its window shows")
    }

    // Rows a view makes while laying out its window's first frame are in that frame, whole; a row
    // that comes to view later arrives.
    function test_arriveStandsInPlaceInTheFirstFrameOfAView() {
        const window = createTemporaryObject(viewArriving, testCase)
        verify(window.list.itemAtIndex(0) !== null, "made with its window")
        verify(window.list.itemAtIndex(2) === null, "made once its window shows")
        window.visible = true
        tryVerify(() => window.first.length > 0)
        compare(window.first.slice(0, 3), [1, 1, 1])
        verify(window.list.itemAtIndex(4) === null)
        window.list.height = 100
        window.list.forceLayout()
        const later = window.list.itemAtIndex(4)
        verify(later !== null)
        compare(later.opacity, 0)
        tryCompare(later, "opacity", 1)
    }

    function test_arriveFadesInOnce() {
        const item = createTemporaryObject(arriving, testCase)
        item.Environment.reduceMotionOverride = false
        compare(item.opacity, 0)
        tryCompare(item.Arrive, "shown", true)
        tryCompare(item, "opacity", 1)
        item.Arrive.index = 4
        compare(item.opacity, 1)
    }

    function test_bumpPlaysOnlyForANewValue() {
        const item = createTemporaryObject(bumping, testCase)
        item.Environment.reduceMotionOverride = false
        item.count = 0
        compare(item.Bump.running, false)
        item.count = 1
        compare(item.Bump.running, true)
        tryCompare(item.Bump, "running", false)
        item.count = 1
        compare(item.Bump.running, false)
        item.Environment.reduceMotionOverride = true
        item.count = 2
        compare(item.Bump.running, false)
    }

    function test_hoverLiftWithReducedMotionOnlyBrightens() {
        const window = createTemporaryObject(lifting, testCase)
        const card = window.card
        card.Environment.reduceMotionOverride = true
        mouseMove(card, 50, 30)
        tryCompare(card.HoverLift, "hovering", true)
        const witness = createTemporaryObject(briefWitness, testCase)
        tryCompare(witness, "opacity", 1)
        compare(card.scale, 1)
        mouseMove(card, 150, 90)
        tryCompare(card.HoverLift, "hovering", false)
        card.Environment.reduceMotionOverride = false
        mouseMove(card, 50, 30)
        tryCompare(card, "scale", 1.02)
    }

    // Calls posted before this one (an arrival is posted when an item shows) have run once it returns.
    function nextTurn() {
        let turned = false
        Qt.callLater(() => turned = true)
        tryVerify(() => turned)
    }

    function test_growsFliesFromTheGoneItemsFrame() {
        const window = createTemporaryObject(growing, testCase)
        const scope = window.scope
        scope.Environment.reduceMotionOverride = false
        tryVerify(function() { return window.small.visible })
        nextTurn()
        window.small.visible = false
        window.large.visible = true
        tryCompare(scope, "flights", 1)
        tryCompare(scope, "flights", 0)

        scope.Environment.reduceMotionOverride = true
        window.large.visible = false
        window.small.visible = true
        nextTurn()
        compare(scope.flights, 0)
    }
}
