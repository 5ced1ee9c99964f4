import QtQuick
import KestrinUI

// Selectable grids of four columns: a highlight of three tiles (Shift-extended from "Maps" to
// "Notes"), and a ticks grid with three ticked tiles and the current tile outlined.
Row {
    spacing: Space.xl

    component Tile: Rectangle {
        id: tile
        required property string name
        required property ListSelectionModel selection
        readonly property bool chosen: selection.selected.includes(name)
        readonly property bool current: selection.current === name
        readonly property bool ticks: selection.kind === ListSelectionModel.Ticks
        width: 72
        height: 56
        radius: Radius.m
        color: Surface.fill
        border.width: 1
        border.color: tile.current && tile.ticks ? tile.Environment.accentTop : Surface.fillEdge

        AccentGradient {
            anchors.fill: parent
            radius: parent.radius
            visible: tile.chosen && !tile.ticks
        }
        TickBoxMark {
            x: Space.xs
            y: Space.xs
            visible: tile.ticks
            tickState: tile.chosen ? TickBoxMark.On : TickBoxMark.Off
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Space.s
            text: tile.name
            textFormat: Text.PlainText
            font: Fonts.medium12
            color: tile.chosen && !tile.ticks ? Ink.onAccent : Ink.primary
        }
    }

    component Grid4: SelectableList {
        id: list
        required property ListSelectionModel model
        selection: model
        layout: "grid"
        columns: 4
        implicitWidth: grid.implicitWidth
        implicitHeight: grid.implicitHeight
        Grid {
            id: grid
            columns: 4
            spacing: Space.s
            Repeater {
                model: list.model.rows
                Tile {
                    required property string modelData
                    name: modelData
                    selection: list.model
                }
            }
        }
    }

    ListSelectionModel {
        id: highlight
        rows: ["Mail", "Maps", "Music", "Notes", "Photos", "Books", "Clock", "Files"]
        Component.onCompleted: {
            click("Maps", false, false)
            click("Notes", true, false)
        }
    }
    ListSelectionModel {
        id: ticked
        kind: ListSelectionModel.Ticks
        rows: ["Mail", "Maps", "Music", "Notes", "Photos", "Books", "Clock", "Files"]
        Component.onCompleted: {
            click("Mail", false, true)
            click("Photos", false, true)
            click("Files", false, true)
            click("Clock", false, false)
        }
    }

    Grid4 { model: highlight }
    Grid4 { model: ticked }
}
