import QtQuick
import KestrinUI

// A slider on a glass rail: the accent fill ends under the knob's centre, and every value snaps to
// the step (counted from 0) and stays in the range, whether dragged, keyed or adjusted by assistive
// technologies. `valueText` is the caller's formatted value, shown beside the track when
// `showsValue`; the knob glows brighter while the slider has keyboard focus.
Item {
    id: root

    property string title
    property real value: 0
    property real from: 0
    property real to: 1
    property real stepSize: 0.1
    property string valueText
    property bool showsValue: false

    readonly property bool focused: track.activeFocus

    implicitWidth: 160 + (showsValue ? 8 + 44 : 0)
    implicitHeight: 20
    activeFocusOnTab: false
    Accessible.role: Accessible.Slider
    Accessible.name: title
    Accessible.description: valueText
    Accessible.focusable: true
    Accessible.onIncreaseAction: root.value = SliderMath.stepped(root.value, 1, root.from, root.to, root.stepSize)
    Accessible.onDecreaseAction: root.value = SliderMath.stepped(root.value, -1, root.from, root.to, root.stepSize)

    Item {
        id: track
        objectName: "track"
        x: 0
        width: root.width - (root.showsValue ? valueLabel.width + 8 : 0)
        height: 20
        anchors.verticalCenter: parent.verticalCenter
        activeFocusOnTab: true
        focus: true

        readonly property real knobX: SliderMath.knobOffset(root.value, width, root.from, root.to)

        Keys.onLeftPressed: root.value = SliderMath.stepped(root.value, -1, root.from, root.to, root.stepSize)
        Keys.onRightPressed: root.value = SliderMath.stepped(root.value, 1, root.from, root.to, root.stepSize)

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 6
            radius: 3
            color: Surface.fill
            border.width: 1
            border.color: Surface.fillEdge
        }
        AccentGradient {
            anchors.verticalCenter: parent.verticalCenter
            width: track.knobX + SliderMath.knob / 2
            height: 6
            radius: 3
        }
        Shadow {
            level: root.focused ? Shadow.FocusedKnobGlow : Shadow.KnobGlow
            anchors.fill: knob
            source: knob
        }
        Shadow {
            level: Shadow.Knob
            anchors.fill: knob
            source: knob
        }
        Rectangle {
            id: knob
            objectName: "knob"
            x: track.knobX
            anchors.verticalCenter: parent.verticalCenter
            width: SliderMath.knob
            height: width
            radius: width / 2
            color: Surface.knob
            border.width: 1
            border.color: Surface.knobRim
        }
        MouseArea {
            anchors.fill: parent
            preventStealing: true
            onPressed: (mouse) => {
                track.forceActiveFocus()
                root.value = SliderMath.valueAt(mouse.x, track.width, root.value, root.from, root.to, root.stepSize)
            }
            onPositionChanged: (mouse) => {
                root.value = SliderMath.valueAt(mouse.x, track.width, root.value, root.from, root.to, root.stepSize)
            }
        }
    }

    Text {
        id: valueLabel
        visible: root.showsValue
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(44, implicitWidth)
        horizontalAlignment: Text.AlignRight
        text: root.valueText
        textFormat: Text.PlainText
        font: Fonts.roundedSemibold12
        color: Ink.secondary
        Accessible.ignored: true
    }
}
