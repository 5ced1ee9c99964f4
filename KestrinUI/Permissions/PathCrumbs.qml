import QtQuick
import KestrinUI

// A settings path as a row of capsules joined by chevrons; the last, where the switch is, tinted
// in the accent. Assistive technologies read the names joined by ", ".
Row {
    id: root

    property var pane: []

    spacing: 6
    Accessible.role: Accessible.StaticText
    Accessible.name: PermissionStepRules.crumbsLabel(root.pane)

    Repeater {
        model: root.pane
        delegate: Row {
            id: crumb
            required property int index
            required property string modelData
            readonly property bool last: index === root.pane.length - 1

            spacing: 6
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            Accessible.ignored: true

            SymbolImage {
                objectName: "chevron"
                visible: crumb.index > 0
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.right"
                size: 9
                strokeWidth: 3
                color: Ink.tertiary
            }
            Rectangle {
                objectName: "capsule"
                readonly property bool tinted: crumb.last
                width: name.implicitWidth + 18
                height: name.implicitHeight + 8
                radius: height / 2
                color: crumb.last ? Surface.tint(root.Environment.accentTop, 0.14) : Surface.fill
                border.width: 1
                border.color: crumb.last ? Surface.tint(root.Environment.accentTop, 0.45) : Surface.fillEdge

                Text {
                    id: name
                    anchors.centerIn: parent
                    text: crumb.modelData
                    textFormat: Text.PlainText
                    font.family: Fonts.medium12.family
                    font.pixelSize: Fonts.medium12.pixelSize
                    font.weight: crumb.last ? Font.DemiBold : Font.Medium
                    color: crumb.last ? root.Environment.accentInk : Ink.secondary
                    maximumLineCount: 1
                }
            }
        }
    }
}
