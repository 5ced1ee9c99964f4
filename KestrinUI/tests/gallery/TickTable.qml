import QtQuick
import KestrinUI

// The tick table with mixed kinds and per-row heights: section rows, file rows with a tick box and
// a size, a taller note row; "Budget.numbers" chosen, three rows ticked, one folder half ticked.
// Then a long fixed-height table scrolled to its 400th row, which is chosen.
Row {
    id: page
    spacing: Space.l

    readonly property var ticks: ({ "notes": TickBoxMark.On, "budget": TickBoxMark.On, "photos": TickBoxMark.Mixed,
                                    "scan": TickBoxMark.On })
    readonly property var names: ({
        "recent": "Recent", "notes": "Notes.txt", "budget": "Budget.numbers", "photos": "Photos",
        "older": "Older", "scan": "Scan 2024-03.pdf", "draft": "Draft letter.pages",
        "note": "Two files could not be read and are left out of the list."
    })
    readonly property var sizes: ({ "notes": "4 KB", "budget": "212 KB", "photos": "1.3 GB", "scan": "2.4 MB",
                                    "draft": "88 KB" })

    component Frame: Rectangle {
        width: 300
        height: 260
        radius: Radius.m
        color: Surface.card
        border.width: 1
        border.color: Surface.cardStroke
    }

    // One row: what the caller draws for an id, from its own state.
    component FileRow: Item {
        id: row
        property string rowId
        property var revision
        property var table
        readonly property bool chosen: table && table.chosen === rowId

        Rectangle {
            anchors.fill: parent
            anchors.leftMargin: Space.xs
            anchors.rightMargin: Space.xs
            radius: Radius.s
            visible: row.chosen
            color: Qt.rgba(row.Environment.accentTop.r, row.Environment.accentTop.g, row.Environment.accentTop.b, 0.22)
        }
        TickBoxMark {
            id: mark
            x: Space.m
            anchors.verticalCenter: parent.verticalCenter
            tickState: page.ticks[row.rowId] !== undefined ? page.ticks[row.rowId] : TickBoxMark.Off
        }
        Text {
            anchors.left: mark.right
            anchors.leftMargin: Space.s
            anchors.right: size.left
            anchors.verticalCenter: parent.verticalCenter
            text: page.names[row.rowId] || row.rowId
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Fonts.regular13
            color: Ink.primary
        }
        Text {
            id: size
            anchors.right: parent.right
            anchors.rightMargin: Space.m
            anchors.verticalCenter: parent.verticalCenter
            text: page.sizes[row.rowId] || ""
            textFormat: Text.PlainText
            font: Fonts.regular11p5
            color: Ink.secondary
        }
    }

    Frame {
        TickTable {
            id: mixed
            anchors.fill: parent
            anchors.topMargin: Space.s
            anchors.bottomMargin: Space.s
            kinds: ["section", "file", "note"]
            chosen: "budget"
            rows: [
                { id: "recent", kind: "section", height: 26 },
                { id: "notes", kind: "file", height: 28 },
                { id: "budget", kind: "file", height: 28 },
                { id: "photos", kind: "file", height: 28 },
                { id: "older", kind: "section", height: 26 },
                { id: "scan", kind: "file", height: 28 },
                { id: "draft", kind: "file", height: 28 },
                { id: "note", kind: "note", height: 44 }
            ]
            content: Component {
                Loader {
                    id: kindLoader
                    property string rowId
                    property var revision
                    readonly property string kind: rowId === "note" ? "note"
                                                   : (rowId === "recent" || rowId === "older") ? "section" : "file"
                    sourceComponent: kind === "section" ? section : kind === "note" ? note : file
                    Component { id: file; FileRow { rowId: kindLoader.rowId; table: mixed } }
                    Component {
                        id: section
                        Text {
                            leftPadding: Space.m
                            verticalAlignment: Text.AlignBottom
                            bottomPadding: Space.xs
                            text: page.names[kindLoader.rowId]
                            textFormat: Text.PlainText
                            font: Fonts.semibold11
                            color: Ink.secondary
                        }
                    }
                    Component {
                        id: note
                        Text {
                            leftPadding: Space.m
                            rightPadding: Space.m
                            verticalAlignment: Text.AlignVCenter
                            wrapMode: Text.WordWrap
                            text: page.names[kindLoader.rowId]
                            textFormat: Text.PlainText
                            font: Fonts.regular11p5
                            color: Ink.tertiary
                        }
                    }
                }
            }
        }
    }

    Frame {
        TickTable {
            id: longTable
            anchors.fill: parent
            anchors.topMargin: Space.s
            anchors.bottomMargin: Space.s
            rowHeight: 28
            rowsKey: "files-1000"
            chosen: "file 400"
            scrollTo: "file 400"
            rows: {
                const rows = []
                for (let i = 1; i <= 1000; ++i)
                    rows.push({ id: "file " + i, kind: "file", height: 28 })
                return rows
            }
            content: Component { FileRow { table: longTable } }
        }
    }
}
