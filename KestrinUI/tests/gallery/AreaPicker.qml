import QtQuick
import KestrinUI

// The screen-area picker over a piece of screen: a selection cut out of the dimming with its
// frame and size badge, and before any drag the hint in the middle.
Row {
    spacing: Space.l

    Repeater {
        model: [true, false]
        delegate: Item {
            required property bool modelData
            width: 460
            height: 300

            GlassCard {
                x: 40
                y: 40
                width: 300
                height: 150
                Column {
                    x: 20
                    y: 20
                    spacing: 8
                    Text { text: "Monthly totals"; font: Fonts.semibold15; color: Ink.primary }
                    Text { text: "1 204   3 877   12 050"; font: Fonts.monospaced13; color: Ink.secondary }
                    Text { text: "Paid on the 3rd of each month"; font: Fonts.regular13; color: Ink.tertiary }
                }
            }
            SelectionCanvas {
                anchors.fill: parent
                accent: parent.Environment.accentTop
                hint: "Drag over the numbers to read them"
                showsHint: !parent.modelData
                Component.onCompleted: if (parent.modelData) selection = Qt.rect(52, 84, 226, 60)
            }
        }
    }
}
