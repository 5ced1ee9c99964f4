import QtQuick
import QtQuick.Templates as T
import KestrinUI

// One tile of an AreaSidebar: a plate with the area's symbol and, while busy, its bar; under it
// the title and, from 1 up, the count. Clicking it or its Ctrl+digit selects its area.
T.AbstractButton {
    id: tile

    property Item sidebar
    property var flowArea
    property int position

    readonly property bool selected: sidebar !== null && flowArea !== undefined && sidebar.selection === flowArea.id
    readonly property var busy: flowArea ? flowArea.busy : undefined
    readonly property bool isBusy: AreaTile.barWidth(busy) > 0
    readonly property bool showsCount: flowArea ? AreaTile.showsCount(flowArea.count) : false
    readonly property var anim: Motion.snappyFor(tile.Environment.reduceMotion)
    readonly property color titleColor: selected ? Ink.primary : Ink.secondary
    readonly property color progressColor: selected ? Ink.onAccent : tile.Environment.accentInk
    // The title beside the count when both fit the tile on one line, else the count under it.
    readonly property bool countBeside: showsCount && titleMetrics.advanceWidth + 3 + count.implicitWidth <= width
    readonly property alias plate: plate
    readonly property alias symbol: symbol
    readonly property alias titleLabel: title

    width: 64
    hoverEnabled: false
    focusPolicy: Qt.NoFocus
    topPadding: 4
    bottomPadding: 4
    implicitHeight: topPadding + plate.height + 3 + titleBlock.height + bottomPadding
    Accessible.role: Accessible.Button
    Accessible.name: flowArea ? flowArea.title : ""
    Accessible.selected: selected
    Accessible.description: flowArea ? AreaTile.spoken(busy, flowArea.count, flowArea.countSpoken) : ""
    onClicked: sidebar.pick(flowArea.id)

    Shortcut {
        sequences: AreaTile.shortcut(tile.position) !== "" ? [AreaTile.shortcut(tile.position)] : []
        onActivated: tile.clicked()
    }
    FrameInSpace {
        item: plate
        space: tile.sidebar ? tile.sidebar.dockSpace : null
        onFrameChanged: frame => {
            if (tile.sidebar.tileFrame) tile.sidebar.tileFrame(tile.flowArea.id, frame)
        }
    }
    TextMetrics {
        id: titleMetrics
        font: title.font
        text: tile.flowArea ? tile.flowArea.title : ""
    }

    contentItem: Item {
        Item {
            id: plate
            y: 0
            width: AreaTile.plateSize.width
            height: AreaTile.plateSize.height
            anchors.horizontalCenter: parent.horizontalCenter
            Bump.on: tile.flowArea ? tile.flowArea.bumps : 0
            Bump.scale: 1.12

            Shadow {
                level: Shadow.TileGlow
                anchors.fill: fill
                source: fill
                visible: tile.selected
            }
            AccentGradient {
                id: fill
                anchors.fill: parent
                radius: Radius.s
                opacity: tile.selected ? 1 : 0
                MotionBehavior on opacity { timing: tile.anim; offscreen: tile.Environment.offscreen }
            }
            SymbolImage {
                id: symbol
                name: tile.flowArea ? tile.flowArea.symbol : ""
                size: 17
                strokeWidth: 2.4
                color: tile.selected ? Ink.onAccent : Ink.secondary
                anchors.centerIn: parent
                anchors.verticalCenterOffset: tile.isBusy ? -3 : 0
                MotionBehavior on anchors.verticalCenterOffset { timing: tile.anim; offscreen: tile.Environment.offscreen }
            }
            Item {
                id: bar
                width: 24
                height: 3
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 3
                opacity: tile.isBusy ? 1 : 0
                visible: opacity > 0
                MotionBehavior on opacity { timing: tile.anim; offscreen: tile.Environment.offscreen }

                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    color: tile.selected ? Surface.tint(Ink.onAccent, 0.3) : Surface.fillEdge
                }
                Rectangle {
                    id: progress
                    height: parent.height
                    radius: height / 2
                    color: tile.progressColor
                    visible: AreaTile.showsFraction(tile.busy)
                    width: AreaTile.barWidth(tile.busy)
                    MotionBehavior on width { timing: tile.anim; offscreen: tile.Environment.offscreen }
                }
                CapsuleClip {
                    anchors.fill: parent
                    visible: tile.isBusy && !AreaTile.showsFraction(tile.busy)
                    FlowDashes {
                        anchors.fill: parent
                        from: Qt.point(0, 0.5)
                        to: Qt.point(1, 0.5)
                        color: tile.progressColor
                        cyclesPerSecond: 0.6
                        lineWidth: 3
                    }
                }
            }
        }
        Item {
            id: titleBlock
            y: plate.height + 3
            width: parent.width
            height: tile.countBeside ? Math.max(title.height, count.height)
                                     : title.height + (tile.showsCount ? 1 + count.height : 0)

            Text {
                id: title
                x: tile.countBeside ? (parent.width - width - 3 - count.width) / 2 : 0
                width: tile.countBeside ? Math.ceil(titleMetrics.advanceWidth) : parent.width
                text: tile.flowArea ? tile.flowArea.title : ""
                textFormat: Text.PlainText
                font.family: Fonts.semibold11.family
                font.pixelSize: Fonts.semibold11.pixelSize
                font.weight: Font.Medium
                color: tile.titleColor
                horizontalAlignment: Text.AlignHCenter
                wrapMode: tile.countBeside ? Text.NoWrap : Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            RollingNumber {
                id: count
                visible: tile.showsCount
                x: tile.countBeside ? title.x + title.width + 3 : (parent.width - width) / 2
                y: tile.countBeside ? title.y + title.baselineOffset - metrics.ascent : title.height + 1
                value: tile.showsCount ? tile.flowArea.count : 0
                text: tile.showsCount ? String(tile.flowArea.count) : ""
                font: Fonts.roundedSemibold12
                color: tile.titleColor

                FontMetrics {
                    id: metrics
                    font: Fonts.roundedSemibold12
                }
            }
        }
    }
}
