import QtQuick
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

    // One image blurred once for every card of this corner and look, so a grid of cards scrolling
    // into view blurs nothing. It draws no fill of its own: the card's fill is painted once, as a second
    // coat would turn the translucent card nearly opaque.
    RoundedShadow {
        objectName: "cardShadow"
        corner: root.radius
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
