import QtQuick
import QtQuick.Templates as T
import KestrinUI

// One row of a `PopupMenu`: its text on one line, after `symbol` when it has one, else after room
// for a check mark when the menu `checks` (the mark shows while `checked`). A `header` is a bold,
// grey section title that cannot be chosen; a disabled row is grey.
T.MenuItem {
    id: root

    property string symbol: ""
    property bool checks: false
    property bool header: false

    checkable: checks && !header
    enabled: !header
    hoverEnabled: true
    leftPadding: symbol !== "" ? 28 : (checks ? 26 : Space.s)
    rightPadding: Space.m
    topPadding: Space.xs
    bottomPadding: Space.xs
    font: header ? Fonts.semibold12 : Fonts.regular13
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Accessible.name: text

    indicator: SymbolImage {
        x: Space.s
        anchors.verticalCenter: parent.verticalCenter
        visible: root.symbol !== "" || root.checked
        name: root.symbol !== "" ? root.symbol : "checkmark"
        size: root.symbol !== "" ? 14 : 12
        color: root.enabled ? Ink.primary : Ink.tertiary
    }
    contentItem: Text {
        text: root.text
        textFormat: Text.PlainText
        font: root.font
        color: root.header ? Ink.secondary : (root.enabled ? Ink.primary : Ink.tertiary)
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    background: Rectangle {
        radius: 5
        color: root.highlighted && root.enabled ? Surface.fillStrong : "transparent"
    }
}
