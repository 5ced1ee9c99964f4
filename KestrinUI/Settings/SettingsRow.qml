import QtQuick
import KestrinUI

// A settings row: its texts taking the free width, the trailing view (the row's children: a
// button, a link, or nothing) at the trailing edge, 12 points above and below.
Item {
    id: root

    property string title
    property string detail
    default property alias trailing: trailingBox.data

    implicitHeight: Math.max(texts.implicitHeight, trailingBox.implicitHeight) + 24

    RowTitle {
        id: texts
        anchors.left: parent.left
        anchors.right: trailingBox.left
        anchors.rightMargin: trailingBox.implicitWidth > 0 ? Space.m : 0
        anchors.verticalCenter: parent.verticalCenter
        title: root.title
        detail: root.detail
    }
    Item {
        id: trailingBox
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
        width: implicitWidth
        height: implicitHeight
    }
}
