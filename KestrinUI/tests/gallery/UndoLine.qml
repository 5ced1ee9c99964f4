import QtQuick
import KestrinUI

// The undo line in its reserved band under the content, and laid over the content, each with a
// note showing; the second sentence is cut to two lines.
Row {
    spacing: Space.l

    Repeater {
        model: [
            {reserves: true, text: "Removed 3 apps."},
            {reserves: false, text: "Moved Velvik, Torsel and Amberlane to the bin with all their settings and their saved windows."},
        ]

        Rectangle {
            id: panel
            required property var modelData
            width: 470
            height: 260
            radius: Radius.m
            color: Surface.card
            border.width: 1
            border.color: Surface.cardStroke

            UndoLine {
                id: undoLine
                anchors.fill: parent
                reserves: panel.modelData.reserves
                commandZ: true

                Rectangle {
                    anchors.fill: parent
                    anchors.margins: Space.l
                    radius: Radius.s
                    color: Surface.fill
                    border.width: 1
                    border.color: Surface.fillEdge
                    Text {
                        anchors.centerIn: parent
                        text: panel.modelData.reserves ? "Content above a reserved band" : "Content under the line"
                        font: Fonts.regular13
                        color: Ink.secondary
                    }
                }
                Component.onCompleted: controller.show(panel.modelData.text, () => {})
            }
        }
    }
}
