import QtQuick
import KestrinUI

// One suggestion of a tool: a tick box (`tick`) or the accent `symbol`, the title with its size in
// bytes, the reason, then the detail and the busy line when given, and an open button when
// `openTitle` is given. Optional fields are undefined when absent. `tick` is {state, enabled,
// label, toggle}: the card never changes itself, it calls `tick.toggle()` and emits `open()`.
Item {
    id: root

    property string title
    property var size
    property string reason
    property var detail
    property string symbol
    property var busy
    property var openTitle
    property bool chevron: false
    property var tick

    signal open()

    readonly property bool ticks: tick !== undefined && tick !== null
    readonly property alias tickBox: tickBox
    readonly property alias detailLabel: detailLabel
    readonly property alias busyLine: busyLine
    readonly property alias openButton: openButton

    implicitWidth: 360
    implicitHeight: row.implicitHeight + 24
    Accessible.role: Accessible.Grouping
    Accessible.name: SuggestionRules.label(title, size, reason)

    Rectangle {
        anchors.fill: parent
        radius: Radius.m
        color: Surface.card
        border.width: 1
        border.color: Surface.cardStroke
    }
    Row {
        id: row
        x: 12
        y: 12
        width: root.width - 24
        spacing: Space.m

        Item {
            id: leading
            width: root.ticks ? tickBox.width : 18
            height: root.ticks ? tickBox.height + 3 : glyph.height + 2

            TickBox {
                id: tickBox
                y: 3
                visible: root.ticks
                tickState: root.ticks ? root.tick.state : TickBoxMark.Off
                enabled: root.ticks && root.tick.enabled
                label: SuggestionRules.tickLabel(root.ticks ? root.tick.label : undefined, root.title)
                onToggle: root.tick.toggle()
            }
            SymbolImage {
                id: glyph
                y: 2
                anchors.horizontalCenter: parent.horizontalCenter
                visible: !root.ticks
                name: root.symbol
                size: 13
                strokeWidth: 2.4
                color: root.Environment.accentInk
            }
        }
        Column {
            id: column
            width: row.width - leading.width - row.spacing
                   - (openButton.visible ? openButton.width + row.spacing : 0)
            spacing: Space.xs

            Item {
                width: parent.width
                height: Math.max(titleLabel.height, sizeNumber.visible ? sizeNumber.height : 0)

                Text {
                    id: titleLabel
                    width: parent.width - (sizeNumber.visible ? sizeNumber.width + 8 : 0)
                    y: sizeNumber.visible ? sizeNumber.firstBaseline - baselineOffset : 0
                    text: root.title
                    textFormat: Text.PlainText
                    font: Fonts.semibold15
                    color: Ink.primary
                    elide: Text.ElideRight
                }
                RollingNumber {
                    id: sizeNumber
                    readonly property real firstBaseline: sizeMetrics.ascent
                    anchors.right: parent.right
                    visible: SuggestionRules.showsSize(root.size)
                    value: visible ? root.size : 0
                    text: SuggestionRules.sizeText(root.size)
                    font: Fonts.roundedBold24
                    color: Ink.primary
                    FontMetrics {
                        id: sizeMetrics
                        font: Fonts.roundedBold24
                    }
                }
            }
            Text {
                width: parent.width
                text: root.reason
                textFormat: Text.PlainText
                font: Fonts.regular11p5
                color: Ink.secondary
                wrapMode: Text.Wrap
            }
            Text {
                id: detailLabel
                width: parent.width
                visible: SuggestionRules.showsDetail(root.detail)
                text: visible ? root.detail : ""
                textFormat: Text.PlainText
                font: Fonts.regular11p5
                color: Ink.tertiary
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Row {
                id: busyLine
                visible: SuggestionRules.showsBusy(root.busy)
                spacing: Space.s
                PulseDot {
                    size: 6
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: busyLine.visible ? root.busy : ""
                    textFormat: Text.PlainText
                    font: Fonts.regular11p5
                    color: Ink.tertiary
                }
            }
        }
        PillButton {
            id: openButton
            visible: SuggestionRules.showsOpen(root.openTitle)
            text: visible ? root.openTitle : ""
            Accessible.name: SuggestionRules.openName(text, root.title)
            onClicked: root.open()

            contentItem: Row {
                spacing: Space.xs
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: openButton.text
                    textFormat: Text.PlainText
                    font: openButton.font
                    color: Ink.primary
                }
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: SuggestionRules.showsChevron(root.openTitle, root.chevron)
                    name: "chevron.right"
                    size: 11
                    strokeWidth: 3
                    color: Ink.primary
                }
            }
        }
    }
}
