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
            text: HubCopy.text("banner.newer")
            font: Fonts.regular13
            color: Ink.primary
        }
        Item { Layout.fillWidth: true }
        PillButton {
            id: button
            objectName: "update"
            text: HubCopy.text("banner.update")
            prominent: true
            onClicked: calls.updatePorvalis()
        }
    }
}
