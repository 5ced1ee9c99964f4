import QtQuick
import KestrinUI
import Porvalis

// The foot of the page: "More about <name>", then one line per other copy of the app on this
// computer, each with a button that shows that copy in the file manager.
Column {
    id: root

    property var source                // the page's DetailSource
    property var openLink: null

    spacing: Space.s

    TextButton {
        objectName: "moreAbout"
        link: true
        text: root.source ? HubCopy.text("detail.moreAbout", [root.source.row.name ?? ""]) : ""
        onClicked: if (root.openLink) root.openLink(root.source.row.url)
    }
    Repeater {
        model: root.source ? root.source.otherCopies : []
        delegate: Row {
            id: copy
            required property var modelData
            objectName: "otherCopy"
            spacing: Space.s
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, root.width - reveal.width - 8)
                text: copy.modelData.line
                textFormat: Text.PlainText
                font: Fonts.regular13
                color: Ink.secondary
                wrapMode: Text.Wrap
            }
            PillButton {
                id: reveal
                objectName: "revealOtherCopy"
                anchors.verticalCenter: parent.verticalCenter
                text: HubCopy.text("button.showInFinder")
                Accessible.name: HubCopy.text("detail.showThatCopy")
                onClicked: root.source.reveal(copy.modelData.path)
            }
        }
    }
}
