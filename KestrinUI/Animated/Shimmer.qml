import QtQuick
import KestrinUI

// A soft band of light that sweeps once from left to right over what it covers each time
// `trigger` takes a new value; never on first appearance, never with reduced motion, and not at
// all off screen. Takes the size it is given and no clicks.
Item {
    id: root

    property var trigger

    // A sweep starts.
    signal swept()

    clip: true
    Accessible.ignored: true

    ShimmerTrigger {
        trigger: root.trigger
        reduceMotion: root.Environment.reduceMotion
        onSweep: {
            if (root.Environment.offscreen) return
            sweep.restart()
            root.swept()
        }
    }

    // At rest the bright part lies beyond the right edge.
    Rectangle {
        anchors.fill: parent
        visible: !root.Environment.offscreen
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { id: leading; position: 1; color: Surface.tint(Surface.shine, 0) }
            GradientStop { id: middle; position: 1.15; color: Surface.shine }
            GradientStop { id: trailing; position: 1.3; color: Surface.tint(Surface.shine, 0) }
        }
    }
    ParallelAnimation {
        id: sweep
        NumberAnimation { target: leading; property: "position"; from: -0.3; to: 1; duration: 450; easing: Motion.easeInOut }
        NumberAnimation { target: middle; property: "position"; from: -0.15; to: 1.15; duration: 450; easing: Motion.easeInOut }
        NumberAnimation { target: trailing; property: "position"; from: 0; to: 1.3; duration: 450; easing: Motion.easeInOut }
    }
}
