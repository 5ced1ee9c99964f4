import QtQuick
import KestrinUI

// Scrolls `flickable` so that the item taking the keyboard focus inside its content shows whole,
// with its focus ring and a little room around it (`FocusScrollMath`): Tab never stops on a
// control out of sight.
Item {
    id: root

    required property Flickable flickable
    property real margin: 12

    function reveal(item) {
        const content = root.flickable.contentItem
        let inside = item
        while (inside && inside !== content) inside = inside.parent
        if (!inside) return
        const box = item.mapToItem(content, 0, 0, item.width, item.height)
        root.flickable.contentY = FocusScrollMath.contentY(box.y, box.y + box.height, root.flickable.contentY,
                                                           root.flickable.height, root.flickable.contentHeight,
                                                           root.margin)
    }

    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            if (root.Window.activeFocusItem) root.reveal(root.Window.activeFocusItem)
        }
    }
}
