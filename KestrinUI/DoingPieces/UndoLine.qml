import QtQuick
import KestrinUI

// Lays its children out as content with an undo line at the bottom: with `reserves` in a 60-point
// band kept free at all times (the content never moves when a line comes), else over the content
// with 16 points of margin. The note lives in `controller`; each note (by id) is a line of its own.
// With `commandZ`, Ctrl+Z undoes while a line shows.
Item {
    id: root

    default property alias content: contentArea.data
    property UndoLineController controller: UndoLineController {}
    property bool commandZ: false
    property bool reserves: true

    readonly property var anim: Motion.timing("brief", root.Environment.reduceMotion)

    Binding {
        target: root.controller
        property: "offscreen"
        value: root.Environment.offscreen
    }

    Item {
        id: contentArea
        objectName: "content"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: root.reserves ? band.top : parent.bottom
    }

    Item {
        id: band
        objectName: "band"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: root.reserves ? 60 : 0
    }

    Presentations {
        anchors.fill: parent
        current: root.controller.shown ? root.controller.noteId : ""
        capture: () => ({text: root.controller.text})
        anim: root.Environment.offscreen ? null : root.anim

        delegate: Item {
            id: place
            objectName: "line"

            property var presentation: null
            readonly property bool leaving: presentation ? presentation.leaving : false

            x: 16
            width: root.width - 32
            height: root.reserves ? band.height : line.height
            y: root.reserves ? band.y : root.height - 16 - height

            // The Ctrl+Z twin, behind the line: no look, no clicks, nothing for assistive tools.
            Loader {
                objectName: "commandZ"
                active: root.commandZ && !place.leaving
                sourceComponent: Item {
                    Accessible.ignored: true
                    Shortcut {
                        sequences: [StandardKey.Undo]
                        onActivated: root.controller.undo()
                    }
                }
            }

            UndoLineView {
                id: line
                anchors.centerIn: parent
                width: Math.min(implicitWidth, place.width)
                text: place.presentation ? place.presentation.values.text : ""
                undo: () => root.controller.undo()
            }
        }
    }
}
