import QtQuick
import KestrinUI
import Porvalis

// The hub's mark in a square of `size`, with its soft shadow. Decorative.
Item {
    id: root

    property real size: 28

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Shadow {
        level: Shadow.Mark
        anchors.fill: mark
        source: mark
    }
    PorvalisMark {
        id: mark
        objectName: "mark"
        anchors.fill: parent
        dark: DesktopLook.dark
    }
}
