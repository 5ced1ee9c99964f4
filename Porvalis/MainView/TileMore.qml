import QtQuick
import KestrinUI
import Porvalis

// A card's More button, and its menu of what can be done with the card's managed copy, or with the
// copy it refuses: show it in its folder, move it to the Trash. Nothing on it takes the keyboard focus.
CircleSymbolButton {
    id: more

    required property TileSource card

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

    // What More offers: the copy's folder and its removal, while the copy answers.
    function entries() {
        return more.card.showsMenu && more.card.answers ? [
            { objectName: "showInFinder", text: HubCopy.text("button.showInFinder"), run: () => more.card.reveal() },
            { objectName: "remove", text: HubCopy.text("button.remove"), run: () => more.card.remove() }
        ] : []
    }

    // Made at its first opening: most cards never open theirs.
    Loader {
        id: menu
        active: false
        sourceComponent: PopupMenu {
            objectName: "moreMenu"
            parent: more
            y: more.height + Space.xs
            entries: more.entries()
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
}
