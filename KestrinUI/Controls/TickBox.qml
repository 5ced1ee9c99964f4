import QtQuick
import QtQuick.Templates as T
import KestrinUI

// A tick box for a tri-state value the caller owns: a press only emits `toggle` (never while
// disabled), and the caller decides the next state, drawn again from `tickState`. Assistive
// technologies read it as a check box, checked only when on, described by the tick state's text.
T.AbstractButton {
    id: root

    property int tickState: TickBoxMark.Off
    property string label

    signal toggle()

    hoverEnabled: false
    focusPolicy: Qt.TabFocus
    padding: 0
    implicitWidth: 17
    implicitHeight: 17
    Accessible.role: Accessible.CheckBox
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: tickState === TickBoxMark.On
    Accessible.description: Copy.text(["tick.on", "tick.off", "tick.mixed"][tickState])
    onClicked: root.toggle()

    contentItem: TickBoxMark {
        tickState: root.tickState
        enabledLook: root.enabled
        FocusRing {
            control: root
            corner: 5
        }
    }
}
