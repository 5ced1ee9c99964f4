import QtQuick
import QtQuick.Controls.Basic
import KestrinUI

// One item of a drawn menu in the family's look: the title at the leading edge and the keys that
// run it at the trailing edge, both dimmed while the item is disabled. `keys` is text only: the
// shortcut itself belongs to whoever registered it. The Basic style's item under it, so that the
// look and the height are the same whatever style the application runs with.
MenuItem {
    id: item

    property string keys

    implicitWidth: leftPadding + title.implicitWidth + (keys !== "" ? 32 + shortcut.implicitWidth : 0) + rightPadding
    implicitHeight: 24
    leftPadding: 14
    rightPadding: 14
    topPadding: 0
    bottomPadding: 0
    // Never checkable and never a submenu: the Basic style's check mark and arrow are not made.
    indicator: null
    arrow: null

    contentItem: Item {
        Text {
            id: title
            objectName: "title"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: item.text
            textFormat: Text.PlainText
            font: Fonts.regular13
            color: item.enabled ? (item.highlighted ? Ink.onAccent : Ink.primary) : Ink.tertiary
        }
        Text {
            id: shortcut
            objectName: "keys"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: item.keys !== ""
            text: item.keys
            textFormat: Text.PlainText
            font: Fonts.regular13
            color: item.enabled ? (item.highlighted ? Ink.onAccent : Ink.secondary) : Ink.tertiary
        }
    }
    background: Rectangle {
        x: 4
        width: item.width - 8
        radius: 4
        color: item.highlighted && item.enabled ? item.Environment.accentBottom : "transparent"
    }
}
