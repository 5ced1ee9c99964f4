import QtQuick
import Qt5Compat.GraphicalEffects
import KestrinUI

// A determinate progress bar: an accent capsule growing from the leading edge of a glass track, at
// least as wide as it is high, moving with a gentle spring (no motion when reduced). `title` is for
// assistive technologies only.
Item {
    id: root

    property real value: 0
    property string title
    property real barHeight: 6

    readonly property real fraction: ProgressMath.fraction(value)
    readonly property var anim: Motion.gentleFor(root.Environment.reduceMotion)

    implicitWidth: 160
    implicitHeight: barHeight
    height: barHeight
    Accessible.role: Accessible.ProgressBar
    Accessible.name: title

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Surface.fill
        border.width: 1
        border.color: Surface.fillEdge
    }
    DropShadow {
        anchors.fill: fill
        source: fill
        color: Qt.rgba(root.Environment.accentTop.r, root.Environment.accentTop.g,
                       root.Environment.accentTop.b, 0.45)
        radius: 4
        samples: 9
        transparentBorder: true
        Accessible.ignored: true
    }
    AccentGradient {
        id: fill
        objectName: "fill"
        height: parent.height
        radius: height / 2
        width: ProgressMath.fillWidth(root.width, root.value, root.height)
        Behavior on width {
            enabled: root.anim !== null && !root.Environment.offscreen
            NumberAnimation {
                duration: root.anim ? root.anim.duration : 0
                easing: root.anim ? root.anim.easing : Motion.brief.easing
            }
        }
    }
}
