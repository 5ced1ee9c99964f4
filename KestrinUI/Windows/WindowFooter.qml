import QtQuick
import KestrinUI

// The bottom bar of a glass window: its content padded by at least 18 at the sides and the bottom,
// and, with `divider`, 18 at the top under a full-width hairline.
Item {
    id: root

    property bool divider: false
    property real padding: 18
    default property alias content: holder.data

    readonly property real sidePadding: WindowRules.footerPadding(padding)
    readonly property real topPadding: divider ? 18 : 0

    implicitWidth: holder.childrenRect.width + 2 * sidePadding
    implicitHeight: holder.childrenRect.height + topPadding + sidePadding

    Item {
        id: holder
        x: root.sidePadding
        y: root.topPadding
        width: root.width - 2 * root.sidePadding
        height: root.height - root.topPadding - root.sidePadding
    }
    Rectangle {
        objectName: "hairline"
        width: root.width
        height: 1
        color: Surface.hairline
        visible: root.divider
    }
}
