import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import KestrinUI
import Porvalis

// One app of the box as a glass card: icon, name and state line, the description or the
// trouble, and at its foot the More menu and the card's main control. A click anywhere else opens
// the app's detail page. Nothing on it takes the keyboard focus: the grid's keys act on the
// selected card. It lifts under the pointer (never while drawn off screen), draws a ring
// while it is the grid's keyboard selection, above any border: in the app's accent while the grid
// holds the keyboard focus, else in a neutral ink, so that only one ring in the window, the one
// where the keys act, shows the accent. It puts that accent into the environment of everything
// inside it. Draws nothing when the model has no card for `cardId`. Names and lines come from the
// catalog and the disk: plain text.
Item {
    id: tile

    required property PorvalisModel model
    property string cardId
    property bool focused: false
    // The grid holds the keyboard focus, so its keys act on the selection.
    property bool keyboard: true
    readonly property bool hover: hoverHandler.hovered && !tile.Environment.offscreen
    readonly property var hoverAnim: ({ duration: 150, easing: Motion.easeOut })

    TileSource {
        id: source
        model: tile.model
        cardId: tile.cardId
    }

    visible: source.exists
    // The row it stands in gives it at least the grid's minimum height.
    implicitHeight: source.exists ? content.implicitHeight + 32 : 0
    scale: tile.hover ? 1.006 : 1
    Environment.accent: source.accent
    Accessible.role: Accessible.Grouping
    Accessible.name: source.name

    MotionBehavior on scale { timing: tile.hoverAnim; offscreen: tile.Environment.offscreen }

    HoverHandler {
        id: hoverHandler
        objectName: "cardHover"
    }

    // The lift's shadow, made only once the pointer has come, so a long grid carries no extra effect.
    Loader {
        anchors.fill: parent
        active: tile.hover || shadowOpacity > 0
        property real shadowOpacity: tile.hover ? 1 : 0
        MotionBehavior on shadowOpacity { timing: tile.hoverAnim; offscreen: tile.Environment.offscreen }
        sourceComponent: RoundedShadow {
            corner: Radius.m
            level: Shadow.Tile
            opacity: parent ? parent.shadowOpacity : 0
        }
    }

    GlassCard {
        anchors.fill: parent
        radius: Radius.m
    }

    T.AbstractButton {
        id: cardButton
        objectName: "cardButton"
        anchors.fill: parent
        focusPolicy: Qt.NoFocus
        hoverEnabled: false
        Accessible.role: Accessible.Button
        Accessible.name: source.name
        Accessible.description: source.accessibilityDescription
        background: null
        contentItem: null
        onClicked: source.openDetail()
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        spacing: 0

        RowLayout {
            spacing: 12
            Layout.fillWidth: true

            AppIconView {
                accent: source.accentName
                name: source.name
                installed: source.installedPath
                size: 52
            }
            Column {
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                spacing: 2

                Text {
                    objectName: "tileName"
                    width: parent.width
                    text: source.name
                    textFormat: Text.PlainText
                    font: Fonts.semibold15
                    color: Ink.primary
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
                StateLine {
                    objectName: "tileState"
                    width: parent.width
                    text: source.stateLine
                    warning: source.warning
                    justInstalled: source.justInstalled
                    font: Fonts.regular11p5
                }
            }
        }
        Text {
            objectName: "tileLine"
            Layout.fillWidth: true
            Layout.topMargin: 8
            text: source.line
            textFormat: Text.PlainText
            font: Fonts.regular13
            color: source.lineWarning ? Ink.primary : Ink.secondary
            wrapMode: Text.Wrap
            maximumLineCount: source.lineLimit > 0 ? source.lineLimit : 1000
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        Item {
            Layout.fillHeight: true
            Layout.minimumHeight: 8
        }
        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            Layout.minimumHeight: 28

            // Made only while there is a menu to open: a tile without an installed copy has none.
            Loader {
                id: more
                active: source.showsMenu
                visible: active
                sourceComponent: CircleSymbolButton {
                    objectName: "more"
                    symbol: "ellipsis"
                    symbolSize: 12
                    // Bold.
                    strokeWidth: 2.8
                    label: HubCopy.text("button.more")
                    focusPolicy: Qt.NoFocus
                    onClicked: {
                        menu.active = true
                        menu.item.open()
                    }
                }
            }
            Item {
                Layout.fillWidth: true
            }
            MainControl {
                objectName: "tileControl"
                cardId: tile.cardId
                look: source.control
                act: id => source.primaryAction(id)
                tabStop: false
            }
        }
    }

    // What More offers: the managed copy's folder and its removal.
    function moreEntries() {
        return source.managed ? [
            { objectName: "showInFinder", text: HubCopy.text("button.showInFinder"), run: () => source.reveal() },
            { objectName: "remove", text: HubCopy.text("button.remove"), run: () => source.remove() }
        ] : []
    }

    // Made at its first opening: most tiles never open theirs. Its entries come from the tile:
    // inside the loader, `source` names the loader's own.
    Loader {
        id: menu
        active: false
        sourceComponent: PopupMenu {
            objectName: "moreMenu"
            parent: more
            y: more.height + Space.xs
            entries: tile.moreEntries()
            row: entry => entryRow.createObject(null, {entry: entry})
        }
    }
    Component {
        id: entryRow
        PopupMenuItem {
            property var entry
            objectName: entry.objectName
            text: entry.text
            onTriggered: entry.run()
        }
    }

    // The hover border, else the increased-contrast border, then the selection ring above it.
    Rectangle {
        objectName: "tileBorder"
        anchors.fill: parent
        radius: Radius.m
        color: "transparent"
        border.width: 1
        border.color: tile.hover ? Surface.fillStrong : (DesktopLook.increasedContrast ? Ink.tertiary : "transparent")
        visible: tile.hover || DesktopLook.increasedContrast
    }
    Rectangle {
        objectName: "tileRing"
        anchors.fill: parent
        radius: Radius.m
        color: "transparent"
        border.width: 2
        border.color: tile.keyboard ? tile.Environment.accentTop : Ink.tertiary
        visible: tile.focused
    }
}
