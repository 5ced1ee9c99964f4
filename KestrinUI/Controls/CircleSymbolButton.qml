import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Templates as T
import KestrinUI

// A symbol centred on a filled circle with a 1-point rim, the circle being its hit area: a
// header's back button, a card's More button. `label` is its tooltip and its accessible name.
T.AbstractButton {
    id: root

    property string symbol
    property string label
    property real symbolSize: 12
    // The symbol's outline in the 24-point box: 2 regular, more for semibold and bold.
    property real strokeWidth: 2.4
    property color symbolColor: Ink.secondary
    property real diameter: 28

    implicitWidth: diameter
    implicitHeight: diameter
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    opacity: enabled ? (down ? 0.7 : 1) : 0.4
    containmentMask: CapsuleMask { item: root }
    Accessible.role: Accessible.Button
    Accessible.name: label

    Basic.ToolTip.visible: hovered && label.length > 0
    Basic.ToolTip.text: label
    Basic.ToolTip.delay: 600

    ReturnPress {
        button: root
    }
    FocusRing {
        corner: root.width / 2
    }

    background: Rectangle {
        radius: width / 2
        color: Surface.fill
        border.width: 1
        border.color: Surface.fillEdge
    }
    contentItem: Item {
        SymbolImage {
            anchors.centerIn: parent
            name: root.symbol
            size: root.symbolSize
            strokeWidth: root.strokeWidth
            color: root.symbolColor
        }
    }
}
