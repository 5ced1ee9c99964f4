import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Templates as T
import KestrinUI

// A small round symbol button for the trailing end of a row; `label` names it for assistive
// technologies and as its tooltip.
T.AbstractButton {
    id: root

    property string symbol
    property string label

    implicitWidth: 24
    implicitHeight: 24
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    opacity: enabled ? (down ? 0.7 : 1) : 0.4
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
    }
    contentItem: Item {
        SymbolImage {
            anchors.centerIn: parent
            name: root.symbol
            size: 11
            // Semibold.
            strokeWidth: 2.4
            color: Ink.secondary
        }
    }
}
