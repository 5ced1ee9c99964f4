import QtQuick
import QtQuick.Templates as T
import KestrinUI

// The family's pop-up menu: a panel at least 160 wide in the family's colours (so it follows the
// dark look) listing one item per entry of `entries`, made by `row(entry)` afresh each time the
// menu opens, so the items follow what the entries say then. A row is a `PopupMenuItem` or any
// other menu item, such as a separator.
T.Menu {
    id: root

    property var entries: []
    property var row: entry => null

    padding: Space.xs
    implicitWidth: Math.max(160, contentWidth + leftPadding + rightPadding)
    implicitHeight: contentHeight + topPadding + bottomPadding

    onAboutToShow: {
        while (count > 0) takeItem(0).destroy()
        for (const entry of root.entries) addItem(root.row(entry))
    }

    contentItem: ListView {
        implicitHeight: contentHeight
        implicitWidth: contentItem.childrenRect.width
        model: root.contentModel
        interactive: false
        currentIndex: root.currentIndex
    }
    background: Rectangle {
        radius: Radius.s
        color: Surface.windowTop
        border.width: 1
        border.color: Surface.fillEdge
    }
}
