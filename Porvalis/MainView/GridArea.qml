import QtQuick
import QtQuick.Controls.Basic as Basic
import KestrinUI
import Porvalis

// The banners about the whole box, then the cards the filter shows in an adaptive grid (its
// columns, tile width, rows and metrics are `GridLogic`'s, through `GridCards`), or the
// empty-filter notice when it shows none. The grid is a list of rows of `columns` tiles, each row
// as tall as its tallest tile, so only the rows in view exist. The keys (arrows, letters, Return,
// Space) move and use the model's `focusedCard` while the area has the focus; moving it never
// scrolls. Tab reaches the grid as one stop; nothing on a card takes the focus.
//
// Standalone use (a window or a benchmark): give `model` (a PorvalisModel) and a size; give it
// `focus: true` for the keys. Nothing else is needed.
FocusScope {
    id: root

    required property PorvalisModel model
    // The column count of the content width, measured when shown and at every width change.
    readonly property int columns: shown.columns
    readonly property real tileWidth: shown.tileWidth
    // The grid's keys act: the area holds the focus, and not through a banner's button in it.
    readonly property bool gridHasFocus: {
        if (!activeFocus) return false
        for (let item = Window.activeFocusItem; item && item !== root; item = item.parent) {
            if (item === bannerColumn) return false
        }
        return true
    }

    GridCards {
        id: shown
        model: root.model
        width: root.width
    }
    GridKeys {
        id: keys
        model: root.model
        columns: root.columns
    }
    BannerCalls {
        id: banners
        model: root.model
    }

    Keys.onPressed: event => { event.accepted = keys.press(event.key, event.text) }

    Column {
        id: bannerColumn
        objectName: "banners"
        width: root.width

        // The banners and the notice below are made from their files, so that their types load
        // only when one shows.
        Loader {
            width: parent.width
            active: root.model !== null && root.model.newerPorvalis
            visible: active
            Component.onCompleted: setSource(Qt.resolvedUrl("../Banners/NewerBanner.qml"), { model: root.model })
        }
        Repeater {
            model: banners.silentFolders
            Loader {
                required property var modelData
                width: bannerColumn.width
                Component.onCompleted: setSource(Qt.resolvedUrl("../Banners/SilentFolderBanner.qml"),
                                                 { title: modelData.title, detail: modelData.detail })
            }
        }
        Repeater {
            model: banners.otherCopies
            Loader {
                required property var modelData
                width: bannerColumn.width
                Component.onCompleted: setSource(Qt.resolvedUrl("../Banners/OtherCopyBanner.qml"),
                                                 { model: root.model, appId: modelData.id, path: modelData.path })
            }
        }
    }

    // The grid's stop in the Tab chain, after the banners' buttons above it, while cards show:
    // reached, it makes the selection show (`GridKeys.enter`); the keys it holds go on to the grid's.
    Item {
        objectName: "gridTabStop"
        activeFocusOnTab: shown.ids.length > 0
        onActiveFocusChanged: if (activeFocus) keys.enter()
    }

    // Made only while the filter shows no card, once the installed copies are known.
    Loader {
        anchors { top: bannerColumn.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        active: root.model !== null && root.model.scanned && shown.ids.length === 0
        Component.onCompleted: setSource(Qt.resolvedUrl("../Banners/EmptyFilter.qml"),
                                         { objectName: "emptyFilter", model: root.model })
    }

    ListView {
        id: list
        objectName: "cardRows"
        anchors { top: bannerColumn.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        visible: shown.ids.length > 0
        clip: true
        focus: false
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        topMargin: 4
        bottomMargin: 16
        spacing: shown.gap
        // Rows leaving the view are kept for the rows coming in, so scrolling rarely makes tiles,
        // and the rows within the buffer below the view are made ahead, so the first scroll makes
        // none at once. The buffer opens once the window has handed its first frame to be drawn,
        // so that frame makes only the rows it shows and the rest are made while it is drawn. They
        // are made whole: tiles made in slices between frames (an engine with an incubation
        // controller) can keep their layouts' first geometry.
        reuseItems: true
        cacheBuffer: 0
        model: shown.rowCount
        Basic.ScrollBar.vertical: Basic.ScrollBar {}

        Connections {
            target: list.Window.window
            enabled: list.cacheBuffer === 0
            function onAfterAnimating() { Qt.callLater(list.makeAhead) }
        }
        function makeAhead() { list.cacheBuffer = 600 }

        delegate: Item {
            id: cardRow
            required property int index
            readonly property var ids: shown.row(shown.ids, index, root.columns)
            readonly property real tallest: {
                let height = shown.minimumTileHeight
                for (let i = 0; i < tiles.count; ++i) {
                    const tile = tiles.itemAt(i)
                    if (tile && tile.visible) height = Math.max(height, tile.implicitHeight)
                }
                return height
            }

            width: list.width
            height: tallest

            Row {
                x: shown.sidePadding
                spacing: shown.gap
                // A tile per id, which a reused row hands new ids, so scrolling makes no tiles
                // but where a row of another length comes (the last one, when it is short).
                Repeater {
                    id: tiles
                    model: cardRow.ids.length
                    CardTile {
                        required property int index
                        objectName: "tile-" + cardId
                        visible: cardId !== ""
                        width: root.tileWidth
                        height: cardRow.tallest
                        model: root.model
                        cardId: cardRow.ids[index] ?? ""
                        focused: cardId !== "" && root.model !== null && root.model.focusedCard === cardId
                        keyboard: root.gridHasFocus
                        Arrive.index: cardRow.index * root.columns + index
                    }
                }
            }
        }
    }
}
