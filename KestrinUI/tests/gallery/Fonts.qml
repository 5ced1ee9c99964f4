import QtQuick
import KestrinUI

// Every font token, named in itself.
Column {
    spacing: Space.s

    Repeater {
        model: [
            ["roundedBold42", Fonts.roundedBold42], ["roundedBold26", Fonts.roundedBold26],
            ["roundedBold24", Fonts.roundedBold24], ["roundedSemibold15", Fonts.roundedSemibold15],
            ["roundedSemibold12", Fonts.roundedSemibold12], ["semibold15", Fonts.semibold15],
            ["semibold13", Fonts.semibold13], ["semibold11", Fonts.semibold11], ["medium12", Fonts.medium12],
            ["regular13", Fonts.regular13], ["regular11p5", Fonts.regular11p5]
        ]
        Text {
            required property var modelData
            text: modelData[0] + " — Porvalis 1.0"
            textFormat: Text.PlainText
            font: modelData[1]
            color: Ink.primary
        }
    }
    Text { text: "secondary ink"; textFormat: Text.PlainText; font: Fonts.regular13; color: Ink.secondary }
    Text { text: "tertiary ink"; textFormat: Text.PlainText; font: Fonts.regular13; color: Ink.tertiary }
}
