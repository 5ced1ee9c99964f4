import QtQuick
import KestrinUI

// A glass window as a multi-step window draws it: the backdrop, its own close and minimise buttons
// top left, step dots at the second of three steps, and a footer with a divider and its buttons.
Item {
    implicitWidth: 520
    implicitHeight: 340

    Backdrop { anchors.fill: parent }
    WindowButtons {}

    Column {
        x: 84
        y: 14
        spacing: Space.xs
        Text {
            text: "Welcome to Porvalis"
            textFormat: Text.PlainText
            font: Fonts.semibold15
            color: Ink.primary
        }
    }
    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 96
        spacing: Space.l
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Choose where the apps go"
            textFormat: Text.PlainText
            font: Fonts.roundedBold24
            color: Ink.primary
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Every app of the box lands in one folder."
            textFormat: Text.PlainText
            font: Fonts.regular13
            color: Ink.secondary
        }
    }
    WindowFooter {
        anchors.bottom: parent.bottom
        width: parent.width
        divider: true
        padding: 24
        Item {
            width: parent.width
            implicitHeight: next.implicitHeight
            height: implicitHeight
            StepDots {
                anchors.verticalCenter: parent.verticalCenter
                count: 3
                current: 1
            }
            Row {
                anchors.right: parent.right
                spacing: Space.m
                PillButton { text: "Back" }
                PillButton { id: next; text: "Continue"; prominent: true }
            }
        }
    }
}
