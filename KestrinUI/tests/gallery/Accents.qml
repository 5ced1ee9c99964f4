import QtQuick
import KestrinUI

// The accent gradient with its glow and halo. The first row sets no accent, so it draws the default
// (orvey); the next rows set their own.
Column {
    spacing: Space.l

    component Sample: Row {
        id: sample
        property string label
        spacing: Space.xl
        Item {
            width: 64
            height: 40
            RoundedShadow { corner: 20; level: Shadow.Glow }
            AccentGradient { anchors.fill: parent; radius: 20 }
        }
        Item {
            width: 40
            height: 40
            Halo { anchors.fill: dot; source: dot; haloColor: sample.Environment.accentTop }
            AccentGradient { id: dot; anchors.fill: parent; radius: 20 }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: sample.label + " (" + sample.Environment.accent.name + ")"
            textFormat: Text.PlainText
            color: sample.Environment.accentInk
            font: Fonts.semibold15
        }
    }

    Sample { label: "no accent set" }
    Sample { label: "velvik"; Environment.accent: Accent.forPair("velvik") }
    Sample { label: "unknown name"; Environment.accent: Accent.forPair("no-such-app") }
}
