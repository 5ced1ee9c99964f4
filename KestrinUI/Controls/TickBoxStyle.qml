import QtQuick
import QtQuick.Templates as T
import KestrinUI

// A Bool toggle drawn as a tick box with its label beside it: on or off, never mixed. A click on the
// label toggles too; `labelsHidden` leaves the square alone.
T.CheckBox {
    id: root

    property bool labelsHidden: false

    hoverEnabled: false
    focusPolicy: Qt.TabFocus
    tristate: false
    padding: 0
    spacing: Space.s
    font: Fonts.regular13
    // The label keeps room on its left for the square.
    implicitWidth: labelsHidden ? 17 : implicitContentWidth
    implicitHeight: Math.max(17, implicitContentHeight)
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.description: checked ? Copy.text("switch.on") : Copy.text("switch.off")

    indicator: TickBoxMark {
        y: (root.height - height) / 2
        tickState: root.checked ? TickBoxMark.On : TickBoxMark.Off
        enabledLook: true
        FocusRing {
            control: root
            corner: 5
        }
    }

    contentItem: Text {
        visible: !root.labelsHidden
        leftPadding: 17 + root.spacing
        text: root.text
        textFormat: Text.PlainText
        font: root.font
        color: Ink.primary
        verticalAlignment: Text.AlignVCenter
    }
}
