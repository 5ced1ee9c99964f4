import QtQuick
import QtQuick.Shapes
import KestrinUI

// The caller's shape filled with `color`, breathing (rising 2 points and dimming to 0.7 over 3 s,
// then back) for `stopsAfter` seconds after each new value of `play`; the same value again does
// not restart it. After the period, and with reduced motion, it rests still at full opacity; off
// screen it is a still fill. `shape(width, height)` gives the shape as SVG path text. The breath
// moves 30 times a second.
Item {
    id: root

    property color color: Ink.secondary
    property int play: 0
    property real stopsAfter: 6
    property var shape: (width, height) => ""

    readonly property bool breathing: marching.item ? marching.item.running : false

    Accessible.ignored: true

    BreathRule {
        id: rule
        objectName: "breathRule"
        play: root.play
        stopsAfter: root.stopsAfter
        view: marching.item
        animation: breath
    }
    SteppedLoop {
        id: breath
        duration: 3000
        autoreverses: true
        easing: Motion.easeInOut
    }
    Loader {
        id: marching
        anchors.fill: parent
        active: !root.Environment.offscreen
        sourceComponent: LoopLayerView {
            reduceMotion: root.Environment.reduceMotion
        }
    }

    Shape {
        id: body
        objectName: "body"
        anchors.fill: parent
        antialiasing: true
        opacity: 1 - 0.3 * breath.progress
        transform: Translate { y: -2 * breath.progress }

        ShapePath {
            strokeWidth: -1
            strokeColor: "transparent"
            fillColor: root.color
            PathSvg { path: root.shape(root.width, root.height) }
        }
    }
}
