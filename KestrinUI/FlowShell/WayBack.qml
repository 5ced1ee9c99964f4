import QtQuick
import QtQuick.Templates as T
import KestrinUI

// "Changed your mind? Put Back": the undo of a whole run. `run` undoes it; without it the line is
// invisible, unreachable and out of accessibility, but keeps its size, so what holds it lays out
// the same either way.
Row {
    id: root

    property var run: null
    readonly property bool runs: typeof run === "function"

    spacing: Space.xs
    opacity: runs ? 1 : 0
    Accessible.ignored: !runs

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: Copy.text("flow.changedMind")
        textFormat: Text.PlainText
        font: Fonts.regular13
        color: Ink.secondary
        Accessible.ignored: !root.runs
    }
    T.AbstractButton {
        id: link
        anchors.verticalCenter: parent.verticalCenter
        visible: root.runs
        hoverEnabled: false
        focusPolicy: Qt.TabFocus
        padding: 0
        text: Copy.text("flow.putBack")
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight
        Accessible.role: Accessible.Link
        Accessible.name: text
        onClicked: root.run()

        contentItem: Text {
            id: label
            text: link.text
            textFormat: Text.PlainText
            font.family: Fonts.semibold13.family
            font.pixelSize: Fonts.regular13.pixelSize
            font.weight: Font.DemiBold
            color: root.Environment.accentInk
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        ReturnPress {
            button: link
        }
        FocusRing {
            corner: 2
        }
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        visible: !root.runs
        text: Copy.text("flow.putBack")
        textFormat: Text.PlainText
        font.family: Fonts.semibold13.family
        font.pixelSize: Fonts.regular13.pixelSize
        font.weight: Font.DemiBold
        color: Ink.secondary
        Accessible.ignored: true
    }
}
