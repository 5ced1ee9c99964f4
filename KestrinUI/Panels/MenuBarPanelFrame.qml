import QtQuick
import Qt5Compat.GraphicalEffects
import KestrinUI

// A menu-bar panel's card: the content clipped to radius 24 with a 1 px card stroke inside the
// edge, as large as the content asks.
Item {
    id: root

    property Item content

    implicitWidth: content ? content.implicitWidth : 0
    implicitHeight: content ? content.implicitHeight : 0
    onContentChanged: if (content) {
        content.parent = clip
        content.anchors.fill = clip
    }

    Item {
        id: clip
        anchors.fill: parent
        // The software scene graph draws no shader effects: there the corners stay square.
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: OpacityMask { maskSource: mask }
    }
    Rectangle {
        id: mask
        anchors.fill: parent
        radius: Radius.xl
        visible: false
    }
    Rectangle {
        anchors.fill: parent
        radius: Radius.xl
        color: "transparent"
        border.width: 1
        border.color: Surface.cardStroke
    }
}
