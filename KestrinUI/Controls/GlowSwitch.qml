import QtQuick
import QtQuick.Templates as T
import KestrinUI

// The family's switch: its label, then a 38 × 22 track whose knob slides to the trailing end and
// whose capsule lights with the accent when on. A click anywhere on the row toggles it;
// `labelsHidden` leaves the track alone.
T.Switch {
    id: root

    property bool labelsHidden: false

    readonly property var anim: Motion.snappyFor(root.Environment.reduceMotion)

    // Between the label and the track: the spacing, a flexible space of at least 8, the spacing.
    readonly property real trackGap: spacing + 8 + spacing

    hoverEnabled: false
    focusPolicy: Qt.TabFocus
    font: Fonts.regular13
    spacing: Space.m
    padding: 0
    // The label keeps room on its right for the gaps and the track.
    implicitWidth: labelsHidden ? 38 : implicitContentWidth
    implicitHeight: Math.max(22, implicitContentHeight)
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.description: checked ? Copy.text("switch.on") : Copy.text("switch.off")

    contentItem: Text {
        visible: !root.labelsHidden
        text: root.text
        textFormat: Text.PlainText
        font: root.font
        color: Ink.primary
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        rightPadding: root.trackGap + 38
    }

    indicator: Item {
        id: track
        x: root.width - width
        y: (root.height - height) / 2
        width: 38
        height: 22

        Shadow {
            level: Shadow.SwitchGlow
            anchors.fill: capsule
            source: capsule
            opacity: lit.opacity
        }
        Rectangle {
            id: capsule
            anchors.fill: parent
            radius: height / 2
            color: Surface.fill
            border.width: 1
            border.color: Surface.fillEdge
            AccentGradient {
                id: lit
                anchors.fill: parent
                radius: parent.radius
                border.width: 1
                border.color: Surface.rimOnAccent
                opacity: root.checked ? 1 : 0
                MotionBehavior on opacity { timing: root.anim; offscreen: root.Environment.offscreen }
            }
        }
        Shadow {
            level: Shadow.Knob
            anchors.fill: knob
            source: knob
        }
        Rectangle {
            id: knob
            objectName: "knob"
            width: 17
            height: 17
            radius: width / 2
            y: 2.5
            x: root.checked ? track.width - width - 2.5 : 2.5
            color: Surface.knob
            MotionBehavior on x { timing: root.anim; offscreen: root.Environment.offscreen }
        }
        FocusRing {
            control: root
            corner: track.height / 2
        }
    }
}
