import QtQuick
import QtQuick.Shapes
import KestrinUI

// The arc of a progress ring whose progress is unknown: 108° from the top, 3 wide with round caps,
// turning clockwise once every 0.9 s while its loop may run; otherwise it stands where it is.
Item {
    id: root

    property color color: root.Environment.accentTop
    property bool reduceMotion: root.Environment.reduceMotion
    readonly property alias turning: view.running
    readonly property alias angle: arc.rotation

    Accessible.ignored: true

    Shape {
        id: arc
        objectName: "spinArcShape"
        anchors.fill: parent
        antialiasing: true
        ShapePath {
            strokeColor: root.color
            strokeWidth: 3
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: arc.width / 2
                centerY: arc.height / 2
                radiusX: (arc.width - 3) / 2
                radiusY: (arc.height - 3) / 2
                startAngle: -90
                sweepAngle: 108
            }
        }
    }
    LoopLayerView {
        id: view
        anchors.fill: parent
        reduceMotion: root.reduceMotion
        // Clockwise on screen: the y-up −2π of a layer is Qt's growing angle. A property animation,
        // not an animator, so that the angle it stops at is the item's.
        loop: NumberAnimation {
            target: arc
            property: "rotation"
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
        }
    }
}
