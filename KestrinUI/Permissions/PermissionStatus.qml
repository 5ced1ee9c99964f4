import QtQuick
import KestrinUI

// The step view's status line: a pulsing dot and "Waiting for the switch" while the permission is
// off, a check mark and "Turned on" once it is on. One element for assistive technologies. With
// `anim` ({duration, easing}) the two looks cross-fade when `granted` changes.
Row {
    id: root

    property bool granted: false
    property var anim: null

    spacing: Space.s
    Accessible.role: Accessible.StaticText
    Accessible.name: root.granted ? Copy.text("permission.granted") : Copy.text("permission.waiting")

    Item {
        width: 15
        height: 15
        anchors.verticalCenter: parent.verticalCenter
        SymbolImage {
            anchors.centerIn: parent
            opacity: grantedLabel.opacity
            visible: opacity > 0
            name: "checkmark.circle.fill"
            size: 15
            color: root.Environment.accentInk
        }
        PulseDot {
            anchors.centerIn: parent
            opacity: waitingLabel.opacity
            visible: opacity > 0
            size: 8
        }
    }
    Item {
        anchors.verticalCenter: parent.verticalCenter
        width: root.granted ? grantedLabel.implicitWidth : waitingLabel.implicitWidth
        height: Math.max(grantedLabel.implicitHeight, waitingLabel.implicitHeight)

        Label {
            id: grantedLabel
            objectName: "grantedLabel"
            shown: root.granted
            text: Copy.text("permission.granted")
            font: Fonts.semibold13
            color: Ink.primary
        }
        Label {
            id: waitingLabel
            objectName: "waitingLabel"
            shown: !root.granted
            text: Copy.text("permission.waiting")
            font: Fonts.regular13
            color: Ink.secondary
        }
    }

    component Label: Text {
        property bool shown

        anchors.verticalCenter: parent.verticalCenter
        opacity: shown ? 1 : 0
        visible: opacity > 0
        textFormat: Text.PlainText
        Accessible.ignored: true

        MotionBehavior on opacity { timing: root.anim }
    }
}
