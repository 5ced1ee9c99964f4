import QtQuick
import QtQuick.Templates as T
import KestrinUI

// A colour swatch in a glass capsule that opens the shared colour panel; the colours the user
// accepts there become `selection` while this well is the last one to have opened the panel.
// `supportsOpacity` offers the alpha channel. `title` names the well for assistive technologies.
T.AbstractButton {
    id: root

    property string title
    property color selection
    property bool supportsOpacity: false

    readonly property ColorLink link: ColorLink {
        onPicked: (color) => root.selection = color
    }

    padding: 4
    implicitWidth: 18 + 2 * padding
    implicitHeight: 18 + 2 * padding
    hoverEnabled: false
    focusPolicy: Qt.TabFocus
    containmentMask: CapsuleMask { item: root }
    Accessible.role: Accessible.Button
    Accessible.name: root.title

    onClicked: root.link.open(root.selection, root.supportsOpacity, root)
    Component.onDestruction: root.link.stop()

    FocusRing {
        corner: root.height / 2
    }

    background: Rectangle {
        radius: height / 2
        color: Surface.fill
        border.width: 1
        border.color: Surface.fillEdge
    }
    contentItem: Item {
        Rectangle {
            objectName: "swatch"
            anchors.centerIn: parent
            width: 18
            height: 18
            radius: 9
            color: root.selection
            border.width: 1
            border.color: Surface.swatchRim
        }
    }
}
