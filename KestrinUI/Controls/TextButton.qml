import QtQuick
import QtQuick.Templates as T
import KestrinUI

// A plain-style button: its text alone, in `font` and `color` (the accent's ink unless set), no
// capsule; `link` makes it a link for assistive technologies. Pressed it dims.
T.AbstractButton {
    id: root

    property bool link: false
    property color color: root.Environment.accentInk

    hoverEnabled: false
    focusPolicy: Qt.TabFocus
    padding: 0
    font: Fonts.regular13
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    opacity: !enabled ? 0.4 : (down ? 0.6 : 1)
    Accessible.role: root.link ? Accessible.Link : Accessible.Button
    Accessible.name: text

    ReturnPress {
        button: root
    }
    FocusRing {
        corner: 2
    }

    contentItem: Text {
        id: label
        text: root.text
        textFormat: Text.PlainText
        font: root.font
        color: root.color
    }
}
