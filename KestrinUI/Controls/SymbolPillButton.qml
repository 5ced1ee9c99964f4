import QtQuick
import QtQuick.Controls.Basic as Basic
import KestrinUI

// A pill button showing a symbol in place of its text: the text names it for assistive
// technologies and shows as its help tag. As high as a pill button with text.
PillButton {
    id: root

    property string symbol
    // The outline's width in the symbol's 24-point box: bold.
    property real strokeWidth: 2.8

    hoverEnabled: true
    Basic.ToolTip.visible: hovered && text.length > 0
    Basic.ToolTip.text: text
    Basic.ToolTip.delay: 600

    FontMetrics {
        id: metrics
        font: root.font
    }

    contentItem: Item {
        implicitWidth: glyph.implicitWidth
        implicitHeight: Math.ceil(metrics.height)
        SymbolImage {
            id: glyph
            anchors.centerIn: parent
            name: root.symbol
            size: 12
            strokeWidth: root.strokeWidth
            color: root.prominent ? Ink.onAccent : Ink.primary
        }
    }
}
