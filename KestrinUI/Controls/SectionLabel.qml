import QtQuick
import KestrinUI

// A section's heading: its text in capitals, small, spaced and quiet.
Text {
    id: root

    textFormat: Text.PlainText
    font.family: Fonts.semibold11.family
    font.pixelSize: Fonts.semibold11.pixelSize
    font.weight: Fonts.semibold11.weight
    font.letterSpacing: 0.6
    font.capitalization: Font.AllUppercase
    color: Ink.tertiary
    Accessible.role: Accessible.Heading
    Accessible.name: text.toUpperCase()
}
