import QtQuick
import KestrinUI

// The strip of a tool window's areas along its leading edge: one tile per area, top to bottom, one
// of them selected. It keeps no flow state: it draws `areas` (FlowArea values) and writes only
// `selection` (the picked area's id) and, while `dockSpace` (the item declaring the window's
// coordinate space) is set, reports each tile plate's frame in it through `tileFrame(id, rect)`.
Item {
    id: root

    property var areas: []
    property string selection
    property Item dockSpace: null
    property var tileFrame: null

    function pick(id) {
        root.selection = id
    }
    function tileAt(index) {
        return repeater.itemAt(index)
    }

    width: AreaTile.stripWidth
    implicitWidth: AreaTile.stripWidth
    implicitHeight: tiles.implicitHeight + 16

    Rectangle {
        anchors.fill: parent
        color: Surface.fill
        opacity: 0.5
    }
    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Surface.hairline
    }
    Column {
        id: tiles
        y: 8
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: Space.xs
        Repeater {
            id: repeater
            model: AreaListModel { areas: root.areas }
            AreaSidebarTile {
                required property var area
                required property int index
                sidebar: root
                flowArea: area
                position: index
            }
        }
    }
}
