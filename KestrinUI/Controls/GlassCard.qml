import QtQuick
import Qt5Compat.GraphicalEffects
import KestrinUI

// The glass card: its children on a rounded fill with a soft shadow (light look only: the shadow
// token is clear in dark), under a rim that is lighter at the top. Size it, or let its only child
// give the size.
Item {
    id: root

    default property alias content: body.data
    property real radius: Radius.m

    implicitWidth: body.childrenRect.width
    implicitHeight: body.childrenRect.height

    // Blurred once into a cache and drawn from it: its source, a plain fill, changes only with
    // its size or colour, so a scrolling grid does not blur every card again at every frame.
    DropShadow {
        anchors.fill: fill
        source: fill
        cached: true
        color: Surface.shadow
        radius: 10
        samples: 21
        horizontalOffset: 0
        verticalOffset: 3
        transparentBorder: true
        Accessible.ignored: true
    }
    Rectangle {
        id: fill
        anchors.fill: parent
        radius: root.radius
        color: Surface.card
    }
    Item {
        id: body
        anchors.fill: parent
    }
    GradientRim {
        anchors.fill: parent
        radius: root.radius
        topColor: Surface.rimLight
        bottomColor: Surface.cardStroke
    }
}
