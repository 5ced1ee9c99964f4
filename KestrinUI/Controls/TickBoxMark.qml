import QtQuick
import KestrinUI

// The family's check square, 17 × 17: empty when off, accent-filled with a check when on, filled
// with a short bar when mixed. A disabled empty box takes the stronger ink. `state` is a tick state
// number (TickBoxMark.On, Off, Mixed, as the kit's `TickState` counts them); changes cross-fade with
// `snappy`, or its reduced form.
Item {
    id: root

    enum State { On, Off, Mixed }

    property int tickState: TickBoxMark.Off
    property bool enabledLook: true

    readonly property bool filled: tickState !== TickBoxMark.Off
    readonly property var anim: Motion.snappyFor(root.Environment.reduceMotion)

    implicitWidth: 17
    implicitHeight: 17
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        readonly property color ink: root.enabledLook ? Ink.tertiary : Ink.primary
        radius: 5
        color: Surface.fill
        border.width: 1.25
        border.color: Surface.tint(ink, ink.a * 0.75)
    }
    AccentGradient {
        objectName: "fill"
        anchors.fill: parent
        radius: 5
        border.width: 1
        border.color: Surface.rimOnAccent
        opacity: root.filled ? 1 : 0
        MotionBehavior on opacity { timing: root.anim; offscreen: root.Environment.offscreen }

        SymbolImage {
            objectName: "check"
            anchors.centerIn: parent
            visible: root.tickState === TickBoxMark.On
            name: "checkmark"
            size: 12
            // Heavy.
            strokeWidth: 3.4
            color: Ink.onAccent
        }
        Rectangle {
            objectName: "bar"
            anchors.centerIn: parent
            visible: root.tickState === TickBoxMark.Mixed
            width: 8
            height: 2
            radius: 1
            color: Ink.onAccent
        }
    }
}
