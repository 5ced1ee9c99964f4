import QtQuick
import KestrinUI
import Porvalis

// The notice when the grid's filter leaves no card, as wide as the space it is given and centred
// in its height.
Item {
    id: root

    required property PorvalisModel model

    BannerCalls {
        id: calls
        model: root.model
    }
    readonly property var filterRows: calls.emptyFilter

    implicitWidth: notice.implicitWidth
    implicitHeight: notice.implicitHeight

    EmptyState {
        id: notice
        objectName: "notice"
        anchors.centerIn: parent
        width: root.width
        prominent: true
        symbol: root.filterRows.symbol ?? ""
        title: root.filterRows.title ?? ""
        line: root.filterRows.line ?? ""
        action: {
            switch (root.filterRows.action) {
            case "showAll": return { title: root.filterRows.actionTitle, run: () => calls.showAll() }
            case "checkAgain": return { title: root.filterRows.actionTitle, run: () => calls.checkAgain() }
            default: return null
            }
        }
    }
}
