import QtQuick
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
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
            width: ProgressMath.fillWidth(root.availableWidth, root.value, root.availableHeight)
            Behavior on width {
                enabled: root.anim !== null && !root.Environment.offscreen
                NumberAnimation {
                    duration: root.anim ? root.anim.duration : 0
                    easing: root.anim ? root.anim.easing : Motion.brief.easing
                }
            }
        }
    }
}
