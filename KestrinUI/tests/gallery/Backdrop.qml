import QtQuick
import KestrinUI

// The window backdrop at two sizes: the glow rises from above the top centre; taller than the glow's
// reach, the lower part shows the plain gradient. The right one draws in velvik.
Row {
    spacing: Space.xxl

    Rectangle {
        width: 300
        height: 200
        color: "transparent"
        border.width: 1
        border.color: Surface.hairline
        Backdrop { anchors.fill: parent; anchors.margins: 1 }
        Text {
            anchors.centerIn: parent
            text: "Backdrop"
            textFormat: Text.PlainText
            font: Fonts.semibold15
            color: Ink.primary
        }
    }
    Rectangle {
        width: 300
        height: 560
        color: "transparent"
        border.width: 1
        border.color: Surface.hairline
        Environment.accent: Accent.forPair("velvik")
        Backdrop { anchors.fill: parent; anchors.margins: 1 }
    }
}
