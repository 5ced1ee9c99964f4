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
        id: card
        model: tile.model
        cardId: tile.cardId
    }

    visible: card.exists
    // The row it stands in gives it at least the grid's minimum height.
    implicitHeight: card.exists ? content.implicitHeight + 32 : 0
    scale: tile.hover ? 1.006 : 1
    Environment.accent: card.accent
    Accessible.role: Accessible.Grouping
    Accessible.name: card.name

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
        Accessible.name: card.name
        Accessible.description: card.accessibilityDescription
        background: null
        contentItem: null
        onClicked: card.openDetail()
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
                accent: card.accentName
                name: card.name
                installed: card.installedPath !== ""
                icon: card.installedIcon
                size: 52
            }
            Column {
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                spacing: 2

                Text {
                    objectName: "tileName"
                    width: parent.width
                    text: card.name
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
                    text: card.stateLine
                    warning: card.warning
                    justInstalled: card.justInstalled
                    font: Fonts.regular11p5
                }
            }
        }
        Text {
            objectName: "tileLine"
            Layout.fillWidth: true
            Layout.topMargin: 8
            // A trouble may name a folder: its path breaks only between names.
            text: UnbrokenPaths.shown(card.line, font, width)
            textFormat: Text.PlainText
            font: Fonts.regular13
            color: card.lineWarning ? Ink.primary : Ink.secondary
            wrapMode: Text.Wrap
            maximumLineCount: card.lineLimit > 0 ? card.lineLimit : 1000
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        Item {
            Layout.fillHeight: true
            Layout.minimumHeight: 8
        }
        // Anchored rather than laid out: the More button keeps the left edge and the control the right
        // edge whenever either shows, with no layout pass left to run after a late change.
        Item {
            objectName: "tileFoot"
            Layout.fillWidth: true
            implicitHeight: Math.max(28, more.implicitHeight, control.visible ? control.implicitHeight : 0)

            // Made only while there is a menu to open (a tile without an installed copy has none),
            // from its file, so that its types load only then.
            Loader {
                id: more
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                active: card.showsMenu
                visible: active
                Component.onCompleted: setSource(Qt.resolvedUrl("TileMore.qml"), { card: card })
            }
            MainControl {
                id: control
                objectName: "tileControl"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                cardId: tile.cardId
                look: card.control
                act: id => card.primaryAction(id)
                tabStop: false
            }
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
