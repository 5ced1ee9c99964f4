import QtQuick
import KestrinUI

// The drawn check, finished, at 12, 24, 40 and 64 points and in a wide frame (the disc centred),
// in two accents; then reduced motion (faded in) and off screen (the bold check symbol).
Column {
    spacing: Space.l

    Repeater {
        model: [{reduced: false, offscreen: false}, {reduced: true, offscreen: false}, {reduced: false, offscreen: true}]
        Row {
            required property var modelData
            spacing: Space.l
            Environment.reduceMotionOverride: modelData.reduced
            Component.onCompleted: Environment.offscreen = modelData.offscreen

            CheckDraw { size: 12; anchors.verticalCenter: parent.verticalCenter }
            CheckDraw { size: 24; anchors.verticalCenter: parent.verticalCenter }
            CheckDraw { size: 40; anchors.verticalCenter: parent.verticalCenter }
            CheckDraw { size: 64; Environment.accent: Accent.forPair("velvik") }
            Rectangle {
                width: 100
                height: 40
                anchors.verticalCenter: parent.verticalCenter
                color: "transparent"
                border.width: 1
                border.color: Surface.hairline
                CheckDraw { anchors.fill: parent }
            }
        }
    }
}
