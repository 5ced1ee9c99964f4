import QtQuick
import KestrinUI

// The step view's status line: a pulsing dot and "Waiting for the switch" while the permission is
// off, a check mark and "Turned on" once it is on. One element for assistive technologies.
Row {
    id: root

    property bool granted: false

    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: label.text

    Item {
        width: 15
        height: 15
        anchors.verticalCenter: parent.verticalCenter
        SymbolImage {
            anchors.centerIn: parent
            visible: root.granted
            name: "checkmark.circle.fill"
            size: 15
            color: root.Environment.accentInk
        }
        PulseDot {
            anchors.centerIn: parent
            visible: !root.granted
            size: 8
        }
    }
    Text {
        id: label
        anchors.verticalCenter: parent.verticalCenter
        text: root.granted ? Copy.permissionGranted() : Copy.permissionWaiting()
        textFormat: Text.PlainText
        font: root.granted ? Fonts.semibold13 : Fonts.regular13
        color: root.granted ? Ink.primary : Ink.secondary
        Accessible.ignored: true
    }
}
