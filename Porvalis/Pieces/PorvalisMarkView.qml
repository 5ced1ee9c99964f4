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

    // The mark is a rounded square of corner 0.3 of its side.
    RoundedShadow {
        anchors.fill: mark
        corner: mark.width * 0.3
        level: Shadow.Mark
    }
    PorvalisMark {
        id: mark
        objectName: "mark"
        anchors.fill: parent
        dark: DesktopLook.dark
    }
}
