import QtQuick
import QtQuick.Templates as T
import KestrinUI

// A determinate progress bar: an accent capsule growing from the leading edge of a glass track, at
// least as wide as it is high, moving with a gentle spring (no motion when reduced). `title` is for
// assistive technologies only, which read the value as the platform's progress bar.
T.ProgressBar {
    id: root

    property string title
    property real barHeight: 6

    readonly property var anim: Motion.gentleFor(root.Environment.reduceMotion)

    from: 0
    to: 1
    padding: 0
    implicitWidth: 160
    implicitHeight: barHeight
    height: barHeight
    Accessible.role: Accessible.ProgressBar
    Accessible.name: title

    background: Rectangle {
        radius: height / 2
        color: Surface.fill
        border.width: 1
        border.color: Surface.fillEdge
    }

    contentItem: Item {
        Shadow {
            level: Shadow.BarGlow
            anchors.fill: fill
            source: fill
        }
        AccentGradient {
            id: fill
            objectName: "fill"
            height: parent.height
            radius: height / 2
            width: ProgressMath.fillWidth(root.availableWidth, root.value, root.availableHeight)
            MotionBehavior on width { timing: root.anim; offscreen: root.Environment.offscreen }
        }
    }
}
