import QtQuick
import QtTest
import KestrinUI

TestCase {
    name: "Pieces"
    when: windowShown
    width: 200
    height: 100

    Component { id: symbol; SymbolImage {} }
    Component { id: dangerLabel; DangerIconLabel {} }
    Component {
        id: animated
        Rectangle {
            id: box
            readonly property var anim: Motion.timing("slow", box.Environment.reduceMotion)
            MotionBehavior on x { timing: box.anim; offscreen: box.Environment.offscreen }
        }
    }

    function test_unknownSymbolDrawsNothing() {
        const known = createTemporaryObject(symbol, this, {name: "checkmark"})
        verify(known.symbol !== null)
        const unknown = createTemporaryObject(symbol, this, {name: "no.such.symbol"})
        compare(unknown.symbol, null)
        compare(unknown.children[0].visible, false)
    }

    function test_dangerLabelShowsPlainText() {
        const label = createTemporaryObject(dangerLabel, this, {text: "<b>Not bold</b>"})
        const text = label.children[1]
        compare(text.textFormat, Text.PlainText)
        compare(text.text, "<b>Not bold</b>")
        compare(label.children[0].color, Ink.danger)
    }

    function test_reducedMotionDropsTheAnimation() {
        const still = createTemporaryObject(animated, this)
        still.Environment.reduceMotionOverride = true
        compare(still.anim, null)
        still.x = 100
        compare(still.x, 100)
        const moving = createTemporaryObject(animated, this)
        moving.Environment.reduceMotionOverride = false
        compare(moving.anim.duration, 600)
        moving.x = 100
        verify(moving.x < 100)
        tryCompare(moving, "x", 100)
    }

    function test_presetsInQml() {
        compare(Motion.brief.duration, 120)
        compare(Motion.timing("slow", true), null)
        compare(Motion.gentleFor(true), null)
        compare(Motion.snappyFor(true).duration, 150)
    }
}
