import QtQuick
import KestrinUI

// A card of settings rows: its children are the rows, a hairline before every shown row but the
// first, 16 points in from the card's edges; a section label above it when it has a title.
Column {
    id: root

    property string title
    default property alias rows: body.data
    property var rowItems: []

    spacing: title.length > 0 ? Space.s : 0

    SectionLabel {
        visible: root.title.length > 0
        leftPadding: Space.xs
        text: root.title
    }
    GlassCard {
        width: root.width
        height: body.implicitHeight
        radius: Radius.m

        // The rows stand 1 point apart; each hairline fills the point above its row, so the
        // first shown row (at the top) has none.
        Column {
            id: body
            x: Space.l
            width: parent.width - 2 * Space.l
            spacing: 1
            onChildrenChanged: {
                const rows = []
                for (let i = 0; i < children.length; ++i) {
                    children[i].width = Qt.binding(() => body.width)
                    rows.push(children[i])
                }
                root.rowItems = rows
            }
        }
        Repeater {
            model: root.rowItems
            Rectangle {
                objectName: "separator"
                visible: modelData.visible && modelData.y > 0
                x: Space.l
                y: modelData.y - 1
                width: body.width
                height: 1
                color: Surface.hairline
            }
        }
    }
}
