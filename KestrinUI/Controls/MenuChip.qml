import QtQuick
import QtQuick.Templates as T
import KestrinUI

// Picks one value through a pop-up menu whose trigger is a glass chip showing the chosen option's
// name (cut to one line when narrow; the chevron stays). `sections` is [{header, options}] (a
// header may be undefined), or give a flat `options` list instead. In the menu the chosen option
// carries a check, `disabled(option)` greys one out, and headers are disabled bold items. The menu
// is drawn in the family's colours, so it follows the dark look.
T.AbstractButton {
    id: root

    property string title
    property var selection
    property var options: []
    property var sections: [{header: undefined, options: root.options}]
    property var label: function(option) { return String(option) }
    property var disabled: function(option) { return false }

    readonly property var items: MenuChipItems.items(
        sections.map(s => ({header: s.header, options: s.options.map(o => ({value: o, label: root.label(o),
                                                                             disabled: root.disabled(o)}))})),
        selection)

    hoverEnabled: false
    focusPolicy: Qt.TabFocus
    leftPadding: 10
    rightPadding: 10
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(26, implicitContentHeight)
    text: label(selection)
    containmentMask: CapsuleMask { item: root }
    Accessible.role: Accessible.ComboBox
    Accessible.name: title
    Accessible.description: text
    onClicked: menu.open()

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
        implicitWidth: name.implicitWidth + 4 + 4 + chevron.width
        implicitHeight: Math.max(name.implicitHeight, chevron.height)
        Text {
            id: name
            objectName: "name"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, parent.width - 8 - chevron.width)
            text: root.text
            textFormat: Text.PlainText
            font: Fonts.semibold12
            color: Ink.primary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        SymbolImage {
            id: chevron
            objectName: "chevron"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.up.chevron.down"
            size: 11
            // Bold.
            strokeWidth: 2.8
            color: Ink.tertiary
        }
    }

    PopupMenu {
        id: menu
        objectName: "menu"
        y: root.height + Space.xs
        entries: root.items
        row: item => item.kind === "divider" ? divider.createObject(null)
            : item.kind === "header" ? option.createObject(null, {text: item.text, header: true})
            : option.createObject(null, {text: item.text, checked: item.checked, enabled: item.enabled,
                                         value: item.value})
    }

    Component {
        id: divider
        T.MenuSeparator {
            topPadding: Space.xs
            bottomPadding: Space.xs
            implicitWidth: implicitContentWidth
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            contentItem: Rectangle {
                implicitWidth: 140
                implicitHeight: 1
                color: Surface.hairline
            }
        }
    }
    Component {
        id: option
        PopupMenuItem {
            property var value
            checks: true
            onTriggered: root.selection = value
        }
    }
}
