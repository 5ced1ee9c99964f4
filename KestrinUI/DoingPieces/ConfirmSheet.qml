import QtQuick
import KestrinUI

// The card that asks before an action on several items: title, explanatory line, then Cancel and
// the red confirm button at the trailing edge, 380 points wide on the window backdrop. Escape
// cancels; Return confirms only when `returnConfirms`. `cancelled` and `confirmed` are the card's
// answers: whoever shows it ends the confirmation, then (on `confirmed`) runs the action, as
// `PendingConfirm.dismiss()` and `PendingConfirm.confirm()` do.
Item {
    id: root

    property string title
    property string line
    property string button
    property bool returnConfirms: false

    signal cancelled()
    signal confirmed()

    implicitWidth: 380
    implicitHeight: column.implicitHeight + 48

    Backdrop { anchors.fill: parent }

    Column {
        id: column
        x: 24
        y: 24
        width: root.width - 48
        spacing: Space.s

        Text {
            objectName: "title"
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            font: Fonts.semibold15
            color: Ink.primary
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "line"
            width: parent.width
            text: root.line
            textFormat: Text.PlainText
            font: Fonts.regular13
            color: Ink.secondary
            wrapMode: Text.Wrap
        }
        Item {
            width: parent.width
            height: buttons.height + 12
            Row {
                id: buttons
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                spacing: Space.s
                PillButton {
                    objectName: "cancel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: Copy.text("doing.cancel")
                    onClicked: root.cancelled()
                }
                DangerButton {
                    objectName: "confirm"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.button
                    onClicked: root.confirmed()
                }
            }
        }
    }

    Shortcut {
        sequences: [StandardKey.Cancel]
        enabled: root.visible
        onActivated: root.cancelled()
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: root.visible && root.returnConfirms
        onActivated: root.confirmed()
    }
}
