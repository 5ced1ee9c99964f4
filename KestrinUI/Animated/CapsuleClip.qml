import QtQuick
import Qt5Compat.GraphicalEffects
import KestrinUI

// Clips what it holds to a capsule of its own size: a rectangle's `clip` would let square ends
// show past a track's rounded ends. The software scene graph draws no masks: there it clips to
// its rectangle.
Item {
    id: root

    default property alias content: inside.data

    readonly property bool masks: GraphicsInfo.api !== GraphicsInfo.Software

    clip: !root.masks
    layer.enabled: root.masks
    layer.effect: OpacityMask { maskSource: capsule }

    Item {
        id: inside
        anchors.fill: parent
    }
    Rectangle {
        id: capsule
        anchors.fill: parent
        radius: Math.min(width, height) / 2
        color: Surface.mask
        visible: false
    }
}
