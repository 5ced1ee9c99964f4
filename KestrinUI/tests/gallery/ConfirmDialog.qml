import QtQuick
import KestrinUI

// A confirmation presented as the window's modal dialog over a view: the window dims and the card
// sits in its middle.
Rectangle {
    implicitWidth: 620
    implicitHeight: 320
    radius: Radius.m
    color: Surface.card
    border.width: 1
    border.color: Surface.cardStroke

    Text {
        x: Space.l
        y: Space.l
        text: "Velvik\nTorsel\nAmberlane"
        font: Fonts.regular13
        color: Ink.primary
        lineHeight: 1.4
    }

    ConfirmCount {
        pending: PendingConfirm {
            Component.onCompleted: store(3, "Remove 3 apps?", "They move to the bin with their settings.", "Remove",
                                         true, () => {})
        }
    }
}
