import QtQuick
import KestrinUI

// A row of tool buttons: as many `tools` as the width holds from the leading end, the rest in a
// More menu, and the `pinned` tools always at the trailing end. A tool is {title, symbol, enabled,
// run}; titles within a row differ.
Item {
    id: root

    property var tools: []
    property var pinned: []

    readonly property int fitted: ToolFit.fitted(width, tools.map(t => t.title), pinned.map(t => t.title))
    readonly property var overflow: tools.slice(fitted)

    implicitHeight: 30
    implicitWidth: leading.implicitWidth + 8 + trailing.implicitWidth

    component ToolButton: PillButton {
        id: button
        property string symbol
        contentItem: Row {
            spacing: 6
            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                name: button.symbol
                size: 16
                strokeWidth: 2.4
                color: Ink.primary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                textFormat: Text.PlainText
                font: button.font
                color: Ink.primary
                maximumLineCount: 1
            }
        }
    }

    Row {
        id: leading
        objectName: "tools"
        anchors.verticalCenter: parent.verticalCenter
        spacing: Space.xs

        Repeater {
            model: root.tools.slice(0, root.fitted)
            delegate: ToolButton {
                required property var modelData
                text: modelData.title
                symbol: modelData.symbol
                enabled: modelData.enabled
                onClicked: modelData.run()
            }
        }
        ToolButton {
            id: more
            objectName: "more"
            visible: root.overflow.length > 0
            text: Copy.text("tools.more")
            symbol: "ellipsis"
            Accessible.name: Copy.text("tools.more")
            Accessible.description: Copy.list(root.overflow.map(t => t.title))
            onClicked: menu.open()

            PopupMenu {
                id: menu
                objectName: "moreMenu"
                y: more.height + Space.xs
                entries: root.overflow
                row: tool => moreItem.createObject(null, {tool: tool})
            }
        }
    }
    Row {
        id: trailing
        objectName: "pinned"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: Space.xs

        Repeater {
            model: root.pinned
            delegate: ToolButton {
                required property var modelData
                text: modelData.title
                symbol: modelData.symbol
                enabled: modelData.enabled
                onClicked: modelData.run()
            }
        }
    }
    Component {
        id: moreItem
        PopupMenuItem {
            property var tool
            objectName: "moreItem"
            text: tool.title
            symbol: tool.symbol
            enabled: tool.enabled
            onTriggered: tool.run()
        }
    }
}
