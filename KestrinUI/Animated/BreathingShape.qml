import QtQuick
import QtQuick.Shapes
import KestrinUI

// The caller's shape filled with `color`, breathing (rising 2 points and dimming to 0.7 over 3 s,
// then back) for `stopsAfter` seconds after each new value of `play`; the same value again does
// not restart it. After the period, and with reduced motion, it rests still at full opacity; off
// screen it is a still fill. `shape(width, height)` gives the shape as SVG path text.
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
    SequentialAnimation {
        id: breath
        loops: Animation.Infinite
        ParallelAnimation {
            NumberAnimation { target: rise; property: "y"; from: 0; to: -2; duration: 3000; easing: Motion.easeInOut }
            NumberAnimation { target: body; property: "opacity"; from: 1; to: 0.7; duration: 3000; easing: Motion.easeInOut }
        }
        ParallelAnimation {
            NumberAnimation { target: rise; property: "y"; from: -2; to: 0; duration: 3000; easing: Motion.easeInOut }
            NumberAnimation { target: body; property: "opacity"; from: 0.7; to: 1; duration: 3000; easing: Motion.easeInOut }
        }
    }
    Loader {
        id: marching
        anchors.fill: parent
        active: !root.Environment.offscreen
        sourceComponent: LoopLayerView {
            reduceMotion: root.Environment.reduceMotion
            onRunningChanged: {
                if (!running) {
                    rise.y = 0
                    body.opacity = 1
                }
            }
        }
    }

    Shape {
        id: body
        objectName: "body"
        anchors.fill: parent
        antialiasing: true
        transform: Translate { id: rise }

        ShapePath {
            strokeWidth: -1
            strokeColor: "transparent"
            fillColor: root.color
            PathSvg { path: root.shape(root.width, root.height) }
        }
    }
}
