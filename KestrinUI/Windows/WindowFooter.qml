import QtQuick
import KestrinUI

// The bottom bar of a glass window: its content padded by at least 18 at the sides and the bottom,
// and, with `divider`, 18 at the top under a full-width hairline.
Item {
    id: root

    property bool divider: false
    property real padding: 18
    default property alias content: holder.data

    readonly property real side: WindowRules.footerPadding(padding)
    readonly property real top: divider ? 18 : 0

    implicitWidth: holder.childrenRect.width + 2 * side
    implicitHeight: holder.childrenRect.height + top + side

    Item {
        id: holder
        x: root.side
        y: root.top
        width: root.width - 2 * root.side
        height: root.height - root.top - root.side
    }
    Rectangle {
        objectName: "hairline"
        width: root.width
        height: 1
        color: Surface.hairline
        visible: root.divider
    }
}
