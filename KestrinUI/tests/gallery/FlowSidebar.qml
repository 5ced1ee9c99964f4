import QtQuick
import KestrinUI

// Area sidebars: a selected tile, a tile busy with a fraction and one with an unknown amount, counts
// beside and under their titles; then the same in another accent, and an empty strip.
Row {
    spacing: Space.l

    Repeater {
        model: ["orvey", "velvik"]
        AreaSidebar {
            required property string modelData
            height: 420
            Environment.accent: Accent.forPair(modelData)
            selection: "scan"
            areas: [
                FlowArea.make("scan", "Scan", "magnifyingglass", AreaBusy.fraction(0.6), undefined, "", 0),
                FlowArea.make("files", "Files", "folder", AreaBusy.unknown(), 12, "12 files", 0),
                FlowArea.make("trash", "Trash", "trash", undefined, 3, "3 items", 0),
                FlowArea.make("downloads", "Old downloads", "arrow.down.circle", AreaBusy.fraction(0), 128, "128 files", 0),
                FlowArea.make("keys", "Keys", "key.fill", undefined, 0, "", 0),
                FlowArea.make("done", "Finished", "checkmark.circle.fill", AreaBusy.fraction(1), undefined, "", 0)
            ]
        }
    }
    AreaSidebar { height: 420 }
}
