import QtQuick
import KestrinUI

// Marching dashes: across, on a slope, up a side, thick and still; then the same drawn off screen.
Column {
    spacing: Space.l

    Repeater {
        model: [false, true]
        Row {
            id: row
            required property bool modelData
            spacing: Space.l
            Component.onCompleted: Environment.offscreen = modelData

            FlowDashes { width: 160; height: 40; from: Qt.point(0, 0.5); to: Qt.point(1, 0.5); color: row.Environment.accentInk }
            FlowDashes { width: 120; height: 60; from: Qt.point(0.05, 0.9); to: Qt.point(0.95, 0.1); color: Ink.secondary; cyclesPerSecond: 2 }
            FlowDashes { width: 20; height: 60; from: Qt.point(0.5, 1); to: Qt.point(0.5, 0); color: Ink.primary; lineWidth: 3 }
            FlowDashes { width: 120; height: 40; from: Qt.point(0, 0.5); to: Qt.point(1, 0.5); color: Ink.tertiary; lineWidth: 4; cyclesPerSecond: 0 }
        }
    }
}
