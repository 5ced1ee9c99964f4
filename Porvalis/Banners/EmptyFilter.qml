import QtQuick
import KestrinUI
import Porvalis

// The notice when the grid's filter leaves no card, centred in the space it is given.
Item {
    id: root

    property QtObject model

    BannerCalls {
        id: calls
        model: root.model
    }
    readonly property var spec: calls.emptyFilter

    implicitWidth: notice.implicitWidth
    implicitHeight: notice.implicitHeight

    EmptyState {
        id: notice
        objectName: "notice"
        anchors.centerIn: parent
        width: Math.min(root.width, Math.max(implicitWidth, 420))
        prominent: true
        symbol: root.spec.symbol ?? ""
        title: root.spec.title ?? ""
        line: root.spec.line ?? ""
        action: {
            switch (root.spec.action) {
            case "showAll": return { title: root.spec.actionTitle, run: () => calls.showAll() }
            case "checkAgain": return { title: root.spec.actionTitle, run: () => calls.checkAgain() }
            default: return null
            }
        }
    }
}
