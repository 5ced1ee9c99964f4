import QtQuick
import KestrinUI

// Hosts a notch panel's content and tells when the pointer enters or leaves it and where it
// moves, also while the application is inactive: Qt gives an inactive window its hover and its
// first click, so the content acts on the first click.
Item {
    id: root

    default property alias content: body.data
    readonly property bool inside: hover.hovered

    // `inside` flips.
    signal hovered(bool inside)
    // The pointer in the container's coordinates.
    signal moved(point position)

    implicitWidth: body.childrenRect.width
    implicitHeight: body.childrenRect.height
    onInsideChanged: root.hovered(inside)

    HoverHandler {
        id: hover
        onPointChanged: if (hovered) root.moved(point.position)
    }
    Item {
        id: body
        anchors.fill: parent
    }
}
