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
    leftPadding: 10
    rightPadding: 10
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(26, implicitContentHeight)
    text: label(selection)
    containmentMask: CapsuleMask { item: root }
    Accessible.role: Accessible.ComboBox
    Accessible.name: title
    Accessible.description: text
    onClicked: {
        menu.fill()
        menu.open()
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

    T.Menu {
        id: menu
        objectName: "menu"
        y: root.height + 4
        padding: 4
        font: Fonts.regular13
        implicitWidth: Math.max(160, contentWidth + leftPadding + rightPadding)
        implicitHeight: contentHeight + topPadding + bottomPadding

        // Built afresh before each opening, so the check follows the selection.
        function fill() {
            while (count > 0) takeItem(0).destroy()
            for (const item of root.items) {
                if (item.kind === "divider") addItem(divider.createObject(null))
                else if (item.kind === "header") addItem(option.createObject(null, {text: item.text, enabled: false,
                                                                                     header: true}))
                else addItem(option.createObject(null, {text: item.text, checked: item.checked,
                                                         enabled: item.enabled, value: item.value}))
            }
        }

        contentItem: ListView {
            implicitHeight: contentHeight
            implicitWidth: contentItem.childrenRect.width
            model: menu.contentModel
            interactive: false
            currentIndex: menu.currentIndex
        }
        background: Rectangle {
            radius: 8
            color: Surface.windowTop
            border.width: 1
            border.color: Surface.fillEdge
        }
    }

    Component {
        id: divider
        T.MenuSeparator {
            topPadding: 4
            bottomPadding: 4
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
        T.MenuItem {
            id: item
            property var value
            property bool header: false
            checkable: !header
            hoverEnabled: true
            leftPadding: 26
            rightPadding: 12
            topPadding: 4
            bottomPadding: 4
            font: header ? Fonts.semibold12 : Fonts.regular13
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            onTriggered: root.selection = value

            indicator: SymbolImage {
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                visible: item.checked
                name: "checkmark"
                size: 12
                color: Ink.primary
            }
            contentItem: Text {
                text: item.text
                textFormat: Text.PlainText
                font: item.font
                color: item.enabled || item.header ? (item.header ? Ink.secondary : Ink.primary) : Ink.tertiary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            background: Rectangle {
                radius: 5
                color: item.highlighted && item.enabled ? Surface.fillStrong : "transparent"
            }
        }
    }
}
