import QtQuick
import QtQuick.Layouts
import KestrinUI
import Porvalis

// What changed in the app: a heading with the "Version History" toggle when there is more than
// one release, and a glass card with the release the card presents (notes cut to four lines), or,
// while `historyOpen`, every release in full and the link to older ones. Opening and closing
// animate; the page keeps `historyOpen` and flips it on `toggle`.
Column {
    id: root

    property var source                // the page's DetailSource
    property bool historyOpen: false
    property bool animates: true       // false while the page sets the history at its start
    signal toggle()
    // Opens a catalog link through the page.
    property var openLink: null

    readonly property var block: root.source ? root.source.whatsNew : ({})
    readonly property var historyAnimation: root.Environment.reduceMotion ? Motion.slowest : Motion.standard
    readonly property bool animating: root.animates && !root.Environment.offscreen

    spacing: Space.m

    RowLayout {
        width: root.width
        SectionLabel {
            text: HubCopy.text("whatsNew.title")
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 12 }
        TextButton {
            objectName: "historyToggle"
            visible: root.block.hasHistory ?? false
            text: root.historyOpen ? HubCopy.text("whatsNew.showLess") : HubCopy.text("whatsNew.history")
            font: Fonts.medium12
            onClicked: root.toggle()
        }
    }

    GlassCard {
        id: card
        objectName: "whatsNewCard"
        width: root.width
        height: root.historyOpen ? open.implicitHeight : closed.implicitHeight
        radius: Radius.m
        clip: true

        MotionBehavior on height { timing: root.historyAnimation; enabled: root.animating }

        Column {
            id: closed
            objectName: "whatsNewClosed"
            width: card.width
            opacity: root.historyOpen ? 0 : 1
            visible: opacity > 0
            MotionBehavior on opacity { timing: root.historyAnimation; enabled: root.animating }

            Column {
                width: parent.width
                padding: 16
                spacing: Space.s
                EntryHeading {
                    width: parent.width - 32
                    entry: root.block.card ?? ({})
                }
                Notes {
                    objectName: "closedNotes"
                    width: parent.width - 32
                    paragraphs: root.block.card ? root.block.card.notes : []
                    lineLimit: 4
                    more: HubCopy.text("whatsNew.more")
                    showMore: () => root.toggle()
                }
            }
            Text {
                objectName: "whatsNewFoot"
                visible: (root.block.foot ?? "") !== ""
                x: 16
                width: parent.width - 32
                // Pulled 8 up into the padding of the entry above.
                topPadding: -8
                bottomPadding: 16
                text: root.block.foot ?? ""
                textFormat: Text.PlainText
                font: Fonts.regular11p5
                color: Ink.secondary
                wrapMode: Text.Wrap
            }
        }

        Column {
            id: open
            objectName: "whatsNewOpen"
            width: card.width
            opacity: root.historyOpen ? 1 : 0
            visible: opacity > 0
            MotionBehavior on opacity { timing: root.historyAnimation; enabled: root.animating }

            Repeater {
                model: root.block.history ?? []
                delegate: Column {
                    id: release
                    required property var modelData
                    required property int index
                    width: open.width
                    Rectangle {
                        visible: release.index > 0
                        width: parent.width
                        height: 1
                        color: Surface.hairline
                    }
                    Column {
                        width: parent.width
                        padding: 16
                        spacing: Space.s
                        EntryHeading {
                            width: parent.width - 32
                            entry: release.modelData
                        }
                        Notes {
                            width: parent.width - 32
                            paragraphs: release.modelData.notes
                            more: HubCopy.text("whatsNew.more")
                            showMore: () => root.toggle()
                        }
                    }
                }
            }
            Rectangle {
                visible: older.visible
                width: parent.width
                height: 1
                color: Surface.hairline
            }
            Item {
                id: older
                visible: (root.block.olderOnWebsite ?? false) && root.source.present
                width: parent.width
                height: visible ? olderLink.implicitHeight + 32 : 0
                TextButton {
                    id: olderLink
                    objectName: "olderVersions"
                    x: 16
                    y: 16
                    link: true
                    text: HubCopy.text("whatsNew.older")
                    onClicked: if (root.openLink) root.openLink(root.source.row.url)
                }
            }
        }
    }

    // One release's heading: "Version x" with its chip, read as one heading, then the Update button
    // when an update waits, then its age, which the heading already says aloud.
    component EntryHeading: RowLayout {
        id: heading
        property var entry: ({})
        spacing: Space.s

        Row {
            objectName: "entryHeading"
            spacing: Space.s
            Accessible.role: Accessible.Heading
            Accessible.name: heading.entry.spoken ?? ""
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: heading.entry.heading ?? ""
                textFormat: Text.PlainText
                font: Fonts.semibold13
                color: Ink.primary
                Accessible.ignored: true
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                visible: (heading.entry.chip ?? "") !== ""
                width: chip.implicitWidth + 16
                height: chip.implicitHeight + 4
                radius: height / 2
                color: Surface.fill
                Accessible.ignored: true
                Text {
                    id: chip
                    anchors.centerIn: parent
                    text: heading.entry.chip ?? ""
                    textFormat: Text.PlainText
                    font.family: Fonts.medium11p5.family
                    font.pixelSize: Fonts.medium11p5.pixelSize
                    font.weight: Font.Medium
                    color: heading.entry.chipReady ? root.Environment.accentInk : Ink.secondary
                }
            }
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 12 }
        PillButton {
            objectName: "entryUpdate"
            visible: heading.entry.showsUpdate ?? false
            text: HubCopy.text("whatsNew.update")
            onClicked: root.source.primaryAction()
        }
        Text {
            objectName: "entryAge"
            text: heading.entry.age ?? ""
            textFormat: Text.PlainText
            font: Fonts.regular11p5
            color: Ink.secondary
            Accessible.ignored: true
        }
    }
}
