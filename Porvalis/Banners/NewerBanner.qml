import QtQuick
import QtQuick.Layouts
import KestrinUI
import Porvalis

// A newer version of the hub is available; the button starts the hub's own update check.
BannerFrame {
    id: root

    required property PorvalisModel model

    BannerCalls {
        id: calls
        model: root.model
    }
    readonly property var texts: calls.newer

    RowLayout {
        width: parent.width
        spacing: Space.s

        SymbolImage {
            name: "arrow.down.circle.fill"
            size: 16
            color: Ink.primary
        }
        Text {
            id: label
            objectName: "text"
            text: root.texts.text
            font: Fonts.regular13
            color: Ink.primary
        }
        Item { Layout.fillWidth: true }
        PillButton {
            id: button
            objectName: "update"
            text: root.texts.button
            prominent: true
            onClicked: calls.updatePorvalis()
        }
    }
}
