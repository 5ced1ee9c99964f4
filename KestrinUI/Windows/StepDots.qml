import QtQuick
import KestrinUI

// The steps of a multi-step window as a row of dots: the current one wide in the accent, the ones
// before it secondary ink, the ones after it a strong fill. One accessible element, "Step n of m".
Row {
    id: root

    property int count: 0
    property int current: 0

    readonly property var anim: WindowRules.stepDotsSpring(root.Environment.reduceMotion)

    spacing: 6
    Accessible.role: Accessible.StaticText
    Accessible.name: Copy.text("onboarding.stepOf", [current + 1, count])

    Repeater {
        model: Math.max(0, root.count)
        delegate: Rectangle {
            id: dot
            required property int index
            readonly property bool isCurrent: index === root.current
            objectName: "dot" + index
            width: isCurrent ? 22 : 7
            height: 7
            radius: 3.5
            color: index < root.current ? Ink.secondary : Surface.fillStrong
            Accessible.ignored: true

            MotionBehavior on width { timing: root.anim; offscreen: root.Environment.offscreen }
            AccentGradient {
                anchors.fill: parent
                radius: parent.radius
                opacity: dot.isCurrent ? 1 : 0
                MotionBehavior on opacity { timing: root.anim; offscreen: root.Environment.offscreen }
            }
        }
    }
}
