import QtQuick
import KestrinUI

// A key or key combination as a small key-shaped chip, on one line: a one-letter text makes a
// 20 × 20 square, a longer one widens it.
Item {
    id: root

    property string text

    implicitWidth: Math.max(20, label.implicitWidth + 10)
    implicitHeight: Math.max(20, label.implicitHeight)

    Rectangle {
        anchors.fill: parent
        radius: 5
        color: Surface.fill
        border.width: 1
        border.color: Surface.fillEdge
    }
    Rectangle {
        anchors.bottom: parent.bottom
        x: 3
        width: parent.width - 6
        height: 1.5
        radius: 0.75
        color: Surface.fillEdge
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: root.text
        textFormat: Text.PlainText
        font: Fonts.semibold11
        color: Ink.secondary
        maximumLineCount: 1
        wrapMode: Text.NoWrap
    }
}
