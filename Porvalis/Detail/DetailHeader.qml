import QtQuick
import KestrinUI
import Porvalis

// The top of an app's detail page: its icon beside its name, line, actions, state line and the
// failure line.
Row {
    id: root

    required property string appId
    required property DetailSource source
    required property TileSource cardSource

    spacing: Space.xxl

    AppIconView {
        id: icon
        accent: root.source.row.accent ?? ""
        name: root.source.row.name ?? ""
        installed: (root.source.row.installed ?? "") !== ""
        icon: root.source.row.icon ?? ""
        size: 96
    }
    Column {
        width: parent.width - icon.width - parent.spacing
        spacing: Space.s

        Text {
            objectName: "detailName"
            width: parent.width
            text: root.source.row.name ?? ""
            textFormat: Text.PlainText
            font: Fonts.roundedBold26
            color: Ink.primary
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "detailLine"
            width: parent.width
            text: root.source.row.line ?? ""
            textFormat: Text.PlainText
            font.family: Fonts.regular13.family
            font.pixelSize: 15
            color: Ink.secondary
            wrapMode: Text.Wrap
        }
        Row {
            objectName: "actionRow"
            topPadding: 8
            spacing: Space.s
            MainControl {
                objectName: "detailMainControl"
                anchors.verticalCenter: parent.verticalCenter
                cardId: root.appId
                look: root.cardSource.largeControl
                act: id => root.cardSource.primaryAction(id)
            }
            PillButton {
                objectName: "removeButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.source.sections.manage ?? false
                enabled: root.source.removable
                large: true
                text: HubCopy.text("button.remove")
                onClicked: root.source.requestRemove()
            }
            PillButton {
                objectName: "revealButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.source.sections.manage ?? false
                enabled: root.source.revealable
                large: true
                text: HubCopy.text("button.showInFinder")
                // The copy the card's menu shows: the refused one too, which is not installed.
                onClicked: root.cardSource.reveal()
            }
        }
        StateLine {
            objectName: "detailStateLine"
            width: parent.width
            text: root.cardSource.stateLine
            warning: root.cardSource.warning
            justInstalled: false
            font: Fonts.regular13
        }
        Row {
            objectName: "failureLine"
            visible: root.source.detailLine !== ""
            width: parent.width
            topPadding: 2
            spacing: Space.s
            Text {
                id: failureText
                objectName: "failureText"
                readonly property real room: parent.width - (failureReveal.visible ? failureReveal.width + parent.spacing : 0)
                width: Math.min(implicitWidth, room)
                // A refusal names a folder by its path: it breaks only between the path's names.
                text: UnbrokenPaths.shown(root.source.detailLine, font, room)
                textFormat: Text.PlainText
                font: Fonts.regular13
                color: Ink.primary
                wrapMode: Text.Wrap
            }
            PillButton {
                id: failureReveal
                objectName: "failureReveal"
                visible: root.source.failureReveal !== ""
                text: HubCopy.text("button.showInFinder")
                onClicked: root.source.reveal(root.source.failureReveal)
            }
        }
    }
}
