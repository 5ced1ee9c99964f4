import QtQuick
import QtQuick.Layouts
import KestrinUI
import Porvalis

// An app that is on this computer twice: names both places, offers to show the stray copy or to
// move it to the Trash. Names come from the catalog and the disk: plain text.
BannerFrame {
    id: root

    required property PorvalisModel model
    property string appId
    property string path

    BannerCalls {
        id: calls
        model: root.model
        appId: root.appId
        path: root.path
    }
    readonly property var texts: calls.otherCopy

    RowLayout {
        width: parent.width
        spacing: Space.m

        SymbolImage {
            name: "square.on.square"
            size: 16
            color: Ink.primary
            Accessible.ignored: true
        }
        ColumnLayout {
            id: column
            spacing: 2
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Layout.preferredWidth: Math.max(title.implicitWidth, detail.implicitWidth)
            Text {
                id: title
                objectName: "title"
                Layout.fillWidth: true
                text: root.texts.title ?? ""
                textFormat: Text.PlainText
                font: Fonts.semibold13
                color: Ink.primary
                wrapMode: Text.Wrap
            }
            Text {
                id: detail
                objectName: "detail"
                Layout.fillWidth: true
                text: root.texts.detail ?? ""
                textFormat: Text.PlainText
                font: Fonts.regular11p5
                color: Ink.secondary
                wrapMode: Text.Wrap
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
            Layout.preferredWidth: 8
        }
        PillButton {
            objectName: "reveal"
            text: HubCopy.text("button.showInFinder")
            onClicked: calls.reveal()
        }
        PillButton {
            id: trash
            objectName: "trash"
            text: HubCopy.text("otherCopy.trash")
            prominent: true
            onClicked: calls.trashOtherCopy()
        }
    }
}
