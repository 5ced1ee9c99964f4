import QtQuick
import QtQuick.Templates as T
import KestrinUI

// A whole number in a closed range, changed in steps: a glass capsule with a minus button, the
// number, and a plus button. Every change is clamped to the range (an overflowing step stops at
// the bound). Arrow keys step it; in `typed` mode the middle is a number field in the current
// locale and left and right move its cursor instead. Without `typed`, assistive technologies see
// one spin box. `valueText` turns the number into the text shown and read; the shown number rolls
// to each new value.
FocusScope {
    id: root

    property string title
    // QML numbers are doubles: whole numbers beyond 2^53 in size lose exactness here, although the
    // arithmetic below (StepperMath) works on 64-bit integers.
    property real value: 0
    property real from: 0
    property real to: 100
    property real stepSize: 1
    property bool typed: false
    property var valueText: function(number) { return StepperMath.formatted(number, StepperMath.localeName) }

    readonly property bool lit: activeFocus
    readonly property var anim: Motion.snappyFor(root.Environment.reduceMotion)

    function step(direction) {
        root.value = StepperMath.step(root.value, direction, root.from, root.to, root.stepSize)
    }

    implicitWidth: row.implicitWidth + 4
    implicitHeight: row.implicitHeight + 4
    activeFocusOnTab: !typed
    Accessible.role: typed ? Accessible.Grouping : Accessible.SpinBox
    Accessible.name: title
    Accessible.description: typed ? "" : valueText(value)
    Accessible.focusable: !typed
    Accessible.onIncreaseAction: if (!root.typed) root.step(1)
    Accessible.onDecreaseAction: if (!root.typed) root.step(-1)

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Up || (event.key === Qt.Key_Right && !root.typed)) {
            root.step(1)
            event.accepted = true
        } else if (event.key === Qt.Key_Down || (event.key === Qt.Key_Left && !root.typed)) {
            root.step(-1)
            event.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Surface.fill
        border.width: 1
        border.color: root.lit ? Surface.tint(root.Environment.accentTop, 0.7) : Surface.fillEdge
    }

    component RoundButton: T.AbstractButton {
        id: button
        property string symbol
        focusPolicy: Qt.NoFocus
        hoverEnabled: false
        implicitWidth: 22
        implicitHeight: 22
        containmentMask: CapsuleMask { item: button }
        Accessible.ignored: true
        background: Rectangle {
            radius: width / 2
            color: Surface.tint(Surface.fillStrong, Surface.fillStrong.a * (button.enabled ? 1 : 0.4))
        }
        contentItem: Item {
            SymbolImage {
                anchors.centerIn: parent
                name: button.symbol
                size: 12
                // Bold.
                strokeWidth: 2.8
                color: button.enabled ? Ink.primary : Ink.tertiary
            }
        }
    }

    Row {
        id: row
        x: 2
        y: 2
        spacing: 2

        RoundButton {
            objectName: "minus"
            symbol: "minus"
            enabled: StepperMath.decreases(root.value, root.from)
            onClicked: root.step(-1)
        }

        Item {
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: root.typed ? field.width : Math.max(34, shown.implicitWidth)
            implicitHeight: 22

            // Counts to each new value; changes at once under reduced motion.
            RollingNumber {
                id: shown
                objectName: "shown"
                visible: !root.typed
                anchors.centerIn: parent
                value: root.value
                text: root.valueText(root.value)
                font: Fonts.roundedSemibold12
                color: Ink.primary
                Accessible.ignored: true
            }

            T.TextField {
                id: field
                objectName: "field"
                visible: root.typed
                enabled: root.typed
                focus: root.typed
                anchors.centerIn: parent
                width: StepperMath.fieldWidth(root.from, root.to)
                height: 22
                padding: 0
                horizontalAlignment: TextInput.AlignHCenter
                verticalAlignment: TextInput.AlignVCenter
                font: Fonts.roundedSemibold12
                color: Ink.primary
                selectionColor: root.Environment.accentTop
                selectedTextColor: Ink.onAccent
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                text: StepperMath.formatted(root.value, StepperMath.localeName)
                Accessible.name: root.title
                onEditingFinished: {
                    const number = StepperMath.parsed(text, StepperMath.localeName)
                    if (number !== undefined) root.value = StepperMath.clamped(number, root.from, root.to)
                    text = Qt.binding(() => StepperMath.formatted(root.value, StepperMath.localeName))
                }
            }
        }

        RoundButton {
            objectName: "plus"
            symbol: "plus"
            enabled: StepperMath.increases(root.value, root.to)
            onClicked: root.step(1)
        }
    }
}
