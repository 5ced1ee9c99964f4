import QtQuick
import KestrinUI
import Porvalis

// The main window's footer: what the hub is doing or has just done, and at most one large button
// for what fits that moment, in the hub's neutral pearl accent. `button` is {title, prominent} or
// undefined; `press` runs its action and returns at once.
WindowFooter {
    id: root

    property string line
    property var button
    property var press: null

    divider: true
    padding: 24
    Environment.accent: Accent.forPair("pearl")

    Item {
        objectName: "barRow"
        width: parent.width
        implicitHeight: Math.max(34, text.implicitHeight, pill.implicitHeight)
        height: implicitHeight

        FadingText {
            id: text
            objectName: "barLine"
            anchors.left: parent.left
            anchors.right: pill.visible ? pill.left : parent.right
            // The row's spacing on both sides of a flexible space of at least 8.
            anchors.rightMargin: pill.visible ? 16 + 8 + 16 : 0
            anchors.verticalCenter: parent.verticalCenter
            text: root.line
            font: Fonts.regular13
            color: Ink.secondary
            // Not marked as updating often: Qt 6.4's accessibility has no "updates frequently"
            // state at all; readers hear the line's changes as name changes.
        }
        PillButton {
            id: pill
            objectName: "barButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: root.button !== undefined && root.button !== null
            text: visible ? root.button.title : ""
            prominent: visible && root.button.prominent
            large: true
            onClicked: if (root.press) root.press()
        }
    }
}
