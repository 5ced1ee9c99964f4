import QtQuick
import QtQuick.Templates as T
import KestrinUI

// The family's capsule button: accent-filled when `prominent`, glass otherwise; `large` for the
// main action of a screen. Pressed it dims and, unless motion is reduced, shrinks a little; it has
// no hover look. The whole capsule, padding included, takes clicks, and only the capsule. With
// `prominenceAnim` ({duration, easing}) a change of `prominent` cross-fades; without, it is at once.
T.Button {
    id: root

    property bool prominent: false
    property bool large: false
    property var prominenceAnim: null

    readonly property var anim: Motion.brief
    readonly property bool fadesProminence: !!root.prominenceAnim && !root.Environment.offscreen

    hoverEnabled: false
    focusPolicy: Qt.TabFocus
    font: large ? Fonts.semibold13 : Fonts.semibold12
    leftPadding: large ? 20 : 14
    rightPadding: leftPadding
    topPadding: large ? 9 : 6
    bottomPadding: topPadding
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    opacity: !enabled ? 0.4 : (down ? 0.85 : 1)
    scale: down && enabled && !root.Environment.reduceMotion ? 0.97 : 1
    containmentMask: CapsuleMask { item: root }
    Accessible.role: Accessible.Button
    Accessible.name: text

    MotionBehavior on opacity { timing: root.anim; offscreen: root.Environment.offscreen }
    MotionBehavior on scale { timing: root.anim; offscreen: root.Environment.offscreen }

    ReturnPress {
        button: root
    }
    FocusRing {
        corner: root.height / 2
    }

    contentItem: Text {
        text: root.text
        textFormat: Text.PlainText
        font: root.font
        color: root.prominent ? Ink.onAccent : Ink.primary
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Behavior on color {
            enabled: root.fadesProminence
            ColorAnimation {
                duration: root.fadesProminence ? root.prominenceAnim.duration : 0
                easing: root.fadesProminence ? root.prominenceAnim.easing : root.anim.easing
            }
        }
    }

    background: Item {
        id: back

        // How much of the accent shows: all of it while prominent, cross-faded with
        // `prominenceAnim`. The glow and the accent fill are made only while it shows, so a plain
        // pill carries neither.
        property real accent: root.prominent ? 1 : 0
        MotionBehavior on accent { timing: root.prominenceAnim; offscreen: root.Environment.offscreen }

        Loader {
            anchors.fill: parent
            active: root.enabled && back.accent > 0
            sourceComponent: RoundedShadow {
                objectName: "glow"
                corner: height / 2
                level: Shadow.Glow
                opacity: back.accent
            }
        }
        Rectangle {
            id: capsule
            anchors.fill: parent
            radius: height / 2
            color: root.down ? Surface.fillStrong : Surface.fill
            border.width: 1
            border.color: root.prominent ? Surface.pillRimOnAccent : Surface.fillEdge
            Loader {
                anchors.fill: parent
                active: back.accent > 0
                sourceComponent: AccentGradient {
                    objectName: "accentFill"
                    radius: capsule.radius
                    opacity: back.accent
                    border.width: 1
                    border.color: capsule.border.color
                }
            }
        }
    }
}
