import QtQuick
import KestrinUI

// Pulsing dots in three sizes and accents, pulsing glyphs (an unknown name leaves its frame empty),
// then the same with reduced motion and drawn off screen.
Column {
    spacing: Space.l

    Repeater {
        model: [{reduced: false, offscreen: false}, {reduced: true, offscreen: false}, {reduced: false, offscreen: true}]
        Row {
            id: row
            required property var modelData
            spacing: Space.l
            Environment.reduceMotionOverride: modelData.reduced
            Component.onCompleted: Environment.offscreen = modelData.offscreen

            PulseDot { size: 8; anchors.verticalCenter: parent.verticalCenter }
            PulseDot { size: 14; anchors.verticalCenter: parent.verticalCenter }
            PulseDot { size: 24; Environment.accent: Accent.forPair("velvik") }
            PulseGlyph { symbol: "arrow.down"; size: 20; color: row.Environment.accentInk }
            PulseGlyph { symbol: "exclamationmark.triangle.fill"; size: 20; color: Ink.danger }
            PulseGlyph {
                symbol: "no.such.symbol"
                size: 20
                Rectangle { anchors.fill: parent; color: "transparent"; border.width: 1; border.color: Surface.hairline }
            }
        }
    }
}
