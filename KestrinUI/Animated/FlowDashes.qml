import QtQuick
import QtQuick.Shapes
import KestrinUI

// A dashed line (3 points drawn, 11 open, round caps) from `from` to `to` (fractions of the view's
// size from its top-left corner) whose dashes march towards `to`, `cyclesPerSecond` dash periods a
// second. A new speed restarts the march from phase 0; 0 or less holds it still, as do reduced
// motion and drawing off screen. Takes the size it is given.
Item {
    id: root

    property point from
    property point to
    property color color: Ink.secondary
    property real cyclesPerSecond: 1
    property real lineWidth: 2

    Accessible.ignored: true

    DashMarch {
        id: march
        from: root.from
        to: root.to
        size: Qt.size(root.width, root.height)
        lineWidth: root.lineWidth
        cyclesPerSecond: root.cyclesPerSecond
        view: marching.item
        animation: marchAnimation
    }
    NumberAnimation {
        id: marchAnimation
        target: path
        property: "dashOffset"
        from: 0
        to: -march.period
        duration: march.periodMs
        loops: Animation.Infinite
    }
    Loader {
        id: marching
        anchors.fill: parent
        active: !root.Environment.offscreen
        sourceComponent: LoopLayerView {
            reduceMotion: root.Environment.reduceMotion
            onRunningChanged: if (!running) path.dashOffset = 0
        }
    }
    Shape {
        anchors.fill: parent
        antialiasing: true

        ShapePath {
            id: path
            strokeColor: root.color
            strokeWidth: root.lineWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.MiterJoin
            miterLimit: 10
            strokeStyle: ShapePath.DashLine
            dashPattern: march.pattern
            startX: march.start.x
            startY: march.start.y
            PathLine { x: march.end.x; y: march.end.y }
        }
    }
}
