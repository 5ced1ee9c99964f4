import QtQuick
import Qt5Compat.GraphicalEffects
import KestrinUI

// What `HoverLift` adds to its item: the pointer tracking, the white overlay above the item's
// content and the shadow below it. Made by `HoverLift` only.
Item {
    id: root

    required property Item target
    property real radius
    readonly property bool hovering: hover.hovered
    readonly property bool lifted: hovering && !target.Environment.reduceMotion
    readonly property var brief: Motion.brief

    anchors.fill: parent
    z: 1
    Accessible.ignored: true

    HoverHandler { id: hover }

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: Surface.hoverSheen
        opacity: root.hovering ? 1 : 0
        MotionBehavior on opacity { timing: root.brief }
    }

    RectangularGlow {
        parent: root.target
        z: -1
        x: 0
        y: 4
        width: root.target.width
        height: root.target.height
        glowRadius: 10
        spread: 0
        cornerRadius: root.radius + glowRadius
        color: Surface.liftShadow
        opacity: root.lifted ? 1 : 0
        Accessible.ignored: true
        MotionBehavior on opacity { timing: root.brief }
    }

    onLiftedChanged: {
        lift.to = lifted ? 1.02 : 1
        lift.restart()
    }
    NumberAnimation {
        id: lift
        target: root.target
        property: "scale"
        duration: root.brief.duration
        easing: root.brief.easing
    }
}
