import QtQuick
import KestrinUI

// A settings switch: the row's texts as its label and the glowing track at the trailing edge; a
// click anywhere on the row toggles it. `checked` is the caller's value: a toggle asks for the
// change with `toggled(on)` and the switch shows whatever `checked` then says.
Item {
    id: root

    property string title
    property string detail
    property bool checked
    readonly property alias toggle: toggle

    signal toggled(bool on)

    implicitHeight: Math.max(texts.implicitHeight, toggle.implicitHeight) + 24

    GlowSwitch {
        id: toggle
        anchors.fill: parent
        text: root.title
        labelsHidden: true
        checked: root.checked
        Accessible.name: texts.Accessible.name
        onToggled: {
            const on = checked
            checked = Qt.binding(() => root.checked)
            root.toggled(on)
        }
    }
    RowTitle {
        id: texts
        objectName: "texts"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: toggle.trackGap + toggle.indicator.width
        anchors.verticalCenter: parent.verticalCenter
        title: root.title
        detail: root.detail
    }
}
