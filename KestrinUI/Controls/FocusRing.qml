import QtQuick
import KestrinUI

// The ring around a control that holds the keyboard focus, 3 points wide in the accent's top tone
// (which stands out from the window backdrop in both looks), a point clear of the shape it rings:
// its parent, whose corner is `corner`. The kit's controls take the focus only from Tab and from
// code, never from a click, so a control that holds the focus, and so answers Space, always
// shows it.
Rectangle {
    id: ring
    objectName: "focusRing"

    // The control whose focus it shows; the parent unless it rings a part of the control.
    property Item control: parent
    property real corner: 0

    readonly property real reach: 4

    anchors.fill: parent
    anchors.margins: -reach
    visible: control !== null && control.activeFocus
    radius: corner + reach
    color: "transparent"
    border.width: 3
    border.color: Surface.tint(ring.Environment.accentTop, 0.6)
    Accessible.ignored: true
}
