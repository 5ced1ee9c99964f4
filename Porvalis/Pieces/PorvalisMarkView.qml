import QtQuick
import Qt5Compat.GraphicalEffects
import KestrinUI
import Porvalis

// The hub's mark in a square of `size`, with its soft shadow. Decorative.
Item {
    id: root

    property real size: 28

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    DropShadow {
        anchors.fill: mark
        source: mark
        color: Surface.hex(0x000000, 0.18)
        radius: root.size * 0.12
        samples: Math.min(32, Math.ceil(root.size * 0.24) + 1)
        horizontalOffset: 0
        verticalOffset: root.size * 0.04
        transparentBorder: true
    }
    PorvalisMark {
        id: mark
        objectName: "mark"
        anchors.fill: parent
        dark: DesktopLook.dark
    }
}
