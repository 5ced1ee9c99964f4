import QtQuick
import QtQuick.Templates as T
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
        spacing: 4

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
            text: Copy.toolsMore()
            symbol: "ellipsis"
            Accessible.name: Copy.toolsMore()
            Accessible.description: Copy.toolsList(root.overflow.map(t => t.title))
            onClicked: {
                menu.fill()
                menu.open()
            }

            T.Menu {
                id: menu
                objectName: "moreMenu"
                y: more.height + 4
                padding: 4
                implicitWidth: Math.max(160, contentWidth + leftPadding + rightPadding)
                implicitHeight: contentHeight + topPadding + bottomPadding

                // Built afresh before each opening, from the tools that do not fit now.
                function fill() {
                    while (count > 0) takeItem(0).destroy()
                    for (const tool of root.overflow) addItem(moreItem.createObject(null, {tool: tool}))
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
        }
    }
    Row {
        id: trailing
        objectName: "pinned"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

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
        T.MenuItem {
            id: entry
            property var tool
            objectName: "moreItem"
            text: tool.title
            enabled: tool.enabled
            hoverEnabled: true
            leftPadding: 8
            rightPadding: 12
            topPadding: 4
            bottomPadding: 4
            font: Fonts.regular13
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            onTriggered: tool.run()

            contentItem: Row {
                spacing: 6
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: entry.tool.symbol
                    size: 14
                    color: entry.enabled ? Ink.primary : Ink.tertiary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.text
                    textFormat: Text.PlainText
                    font: entry.font
                    color: entry.enabled ? Ink.primary : Ink.tertiary
                    maximumLineCount: 1
                }
            }
            background: Rectangle {
                radius: 5
                color: entry.highlighted && entry.enabled ? Surface.fillStrong : "transparent"
            }
        }
    }
}
