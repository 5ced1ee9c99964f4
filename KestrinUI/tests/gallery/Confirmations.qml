import QtQuick
import KestrinUI

// The confirmation card as a sheet shows it, the same card in place over a view (dim layer, rounded
// clip, border and shadow), and the danger button at rest, pressed, pressed under reduced motion and
// disabled.
Column {
    spacing: Space.l

    Row {
        spacing: Space.l

        ConfirmSheet {
            title: "Remove 3 apps?"
            line: "They move to the bin with their settings. You can put them back from there."
            button: "Remove"
            returnConfirms: true
        }

        Rectangle {
            width: 520
            height: 300
            radius: Radius.m
            color: Surface.card
            border.width: 1
            border.color: Surface.cardStroke
            clip: true

            Column {
                x: Space.l
                y: Space.l
                spacing: Space.s
                Repeater {
                    model: ["Velvik", "Torsel", "Amberlane", "Quillory"]
                    Text {
                        text: modelData
                        font: Fonts.regular13
                        color: Ink.primary
                    }
                }
            }

            ConfirmCount {
                inPlace: true
                pending: PendingConfirm {
                    Component.onCompleted: store(2, "Reset 2 apps?", "Their settings go back to the first state.",
                                                 "Reset", false, () => {})
                }
            }
        }
    }

    Row {
        spacing: Space.l
        DangerButton { text: "Remove" }
        DangerButton { text: "Pressed"; down: true }
        DangerButton { text: "Pressed, reduced"; down: true; Environment.reduceMotionOverride: true }
        DangerButton { text: "Disabled"; enabled: false }
    }
}
