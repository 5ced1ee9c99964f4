import QtQuick
import QtQuick.Layouts
import KestrinUI

// The undo line's look: a back arrow in the accent's ink, the sentence (at most two lines) and an
// Undo button, on a rounded window-gradient card with a soft shadow, at most 420 points wide.
// `undo` is a function.
Item {
    id: root

    property string text
    property var undo: null

    implicitWidth: Math.min(420, row.implicitWidth + 24)
    implicitHeight: row.implicitHeight + 16
    Accessible.role: Accessible.Grouping

    Shadow {
        level: Shadow.Note
        anchors.fill: card
        source: card
    }
    Rectangle {
        id: card
        anchors.fill: parent
        radius: Radius.l
        border.width: 1
        border.color: Surface.cardStroke
        gradient: Gradient {
            GradientStop { position: 0; color: Surface.windowTop }
            GradientStop { position: 1; color: Surface.windowBottom }
        }
    }

    RowLayout {
        id: row
        x: 16
        y: 8
        width: root.width - 24
        height: root.height - 16
        spacing: Space.m

        SymbolImage {
            name: "arrow.uturn.backward"
            size: 12
            strokeWidth: 2.4
            color: root.Environment.accentInk
            Accessible.ignored: true
        }
        Text {
            objectName: "sentence"
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            text: root.text
            textFormat: Text.PlainText
            font: Fonts.regular13
            color: Ink.primary
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
        }
        PillButton {
            objectName: "undo"
            text: Copy.text("doing.undo")
            onClicked: if (root.undo) root.undo()
        }
    }
}
