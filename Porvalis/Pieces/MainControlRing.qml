import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import KestrinUI
import Porvalis

// The progress ring of a card's main control (`MainControl`): it shows the job's progress and, when
// the job can stop, stops it on a press.
T.Button {
    id: ringButton

    required property MainControl control

    objectName: "mainControlRing"
    enabled: control.look.enabled
    implicitWidth: control.look.ringSize
    implicitHeight: control.look.ringSize
    padding: 0
    hoverEnabled: true
    focusPolicy: control.tabStop ? Qt.TabFocus : Qt.NoFocus
    Accessible.role: Accessible.Button
    Accessible.name: control.look.name
    Accessible.description: control.look.description
    ToolTip.visible: hovered && control.look.tooltip !== ""
    ToolTip.text: control.look.tooltip
    ToolTip.delay: 600
    contentItem: ProgressRingView {
        fraction: ringButton.control.look.fraction
        stoppable: ringButton.control.look.stoppable
        size: ringButton.control.look.ringSize
    }
    background: null
    onClicked: control.press()
    ReturnPress {
        button: ringButton
    }
    FocusRing {
        corner: ringButton.width / 2
    }
}
