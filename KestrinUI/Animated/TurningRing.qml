import QtQuick
import QtQuick.Shapes
import KestrinUI

// A ring of ten dashes, `line` wide, inside the square of the smaller side, that turns clockwise
// once every 2.4 s and stops for good `turnsFor` seconds after it started. Off screen and with
// reduced motion it is a still dashed ring.
Item {
    id: root

    property color color: root.Environment.accentInk
    property real line: 1.5
    property real turnsFor: 10

    readonly property real side: Math.min(width, height)

    Accessible.ignored: true

    Shape {
        id: ring
        anchors.centerIn: parent
        width: root.side
        height: root.side
        antialiasing: true

        ShapePath {
            strokeColor: root.color
            strokeWidth: root.line
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            strokeStyle: ShapePath.DashLine
            readonly property real dash: StateSymbolMetrics.ringDash(root.side, root.line)
            dashPattern: [dash, dash]
            PathAngleArc {
                centerX: root.side / 2
                centerY: root.side / 2
                radiusX: (root.side - root.line) / 2
                radiusY: (root.side - root.line) / 2
                startAngle: 0
                sweepAngle: 360
            }
        }
    }
    Loader {
        anchors.fill: parent
        active: !root.Environment.offscreen
        sourceComponent: LoopLayerView {
            id: view
            reduceMotion: root.Environment.reduceMotion
            onRunningChanged: if (!running) ring.rotation = 0

            // Qt's angles grow clockwise on screen: the design's −2π in a y-up layer.
            RotationAnimator {
                id: turn
                target: ring
                from: 0
                to: 360
                duration: 2400
                loops: Animation.Infinite
            }
            // The limit first, then the loop, which restarts the gate with it.
            Component.onCompleted: {
                view.stopsAfter = root.turnsFor
                view.loop = turn
            }
        }
    }
}
