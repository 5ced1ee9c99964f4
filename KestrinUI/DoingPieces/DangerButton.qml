import QtQuick
import QtQuick.Templates as T
import KestrinUI

// The red button of a destructive action: the caller's label in semibold on a danger capsule with a
// faint white rim. Disabled it dims; pressed it dims and, unless motion is reduced, shrinks a
// little. The whole capsule, and only it, takes clicks.
T.Button {
    id: root

    readonly property dangerLook look: DangerLook.of(root.enabled, root.down, root.Environment.reduceMotion)
    readonly property var anim: Motion.brief

    hoverEnabled: false
    focusPolicy: Qt.TabFocus
    font: Fonts.semibold12
    leftPadding: 14
    rightPadding: 14
    topPadding: 6
    bottomPadding: 6
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    opacity: look.opacity
    scale: look.scale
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
        color: Ink.onDanger
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: height / 2
        color: Ink.danger
        border.width: 1
        border.color: Surface.rimOnAccent
    }
}
