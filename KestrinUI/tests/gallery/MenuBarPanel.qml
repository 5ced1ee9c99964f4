import QtQuick
import KestrinUI

// The menu-bar panel's card: content clipped to the rounded card with its stroke, here a small
// status list with row buttons and a switch.
MenuBarPanelFrame {
    content: Item {
        implicitWidth: 320
        implicitHeight: 236

        Backdrop { anchors.fill: parent }
        Column {
            x: Space.xl
            y: Space.xl
            width: parent.width - 2 * Space.xl
            spacing: Space.m
            Text {
                text: "Porvalis"
                textFormat: Text.PlainText
                font: Fonts.semibold15
                color: Ink.primary
            }
            Repeater {
                model: ["Velvik 2.1 is ready", "Torsel is up to date"]
                delegate: GlassCard {
                    id: card
                    required property string modelData
                    width: parent.width
                    height: 44
                    Text {
                        x: Space.l
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.modelData
                        textFormat: Text.PlainText
                        font: Fonts.regular13
                        color: Ink.primary
                    }
                    RowIconButton {
                        anchors.right: parent.right
                        anchors.rightMargin: Space.m
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "arrow.down"
                        label: "Install"
                    }
                }
            }
            GlowSwitch { text: "Open at login"; checked: true }
        }
    }
}
