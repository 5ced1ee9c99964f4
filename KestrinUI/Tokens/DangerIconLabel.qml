import QtQuick
import KestrinUI

// A warning line: the symbol takes the danger colour while the text keeps its own. The text is
// shown as given, as plain text.
Row {
    id: root

    property string text
    property string icon: "exclamationmark.triangle.fill"
    property color textColor: Ink.primary
    property font font: Fonts.regular13

    spacing: Space.xs

    SymbolImage {
        anchors.verticalCenter: parent.verticalCenter
        name: root.icon
        color: Ink.danger
        size: root.font.pixelSize > 0 ? root.font.pixelSize + 2 : 15
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        textFormat: Text.PlainText
        color: root.textColor
        font: root.font
    }
}
