import QtQuick
import KestrinUI

// Bulk bars: the ticks form with nothing ticked, with a size and a trailing view, and without the
// tick-all button; the selected form with the first three of five actions.
Column {
    spacing: Space.l
    width: 560

    BulkBar {
        width: parent.width
        fields: BulkBarFields.ticks(0, 12, undefined, BulkBarFields.All)
        tickAllShown: () => {}
        untickAll: () => {}
    }
    BulkBar {
        width: parent.width
        fields: BulkBarFields.ticks(3, 10, "1.2 MB", BulkBarFields.Shown)
        tickAllShown: () => {}
        untickAll: () => {}
        SymbolImage { name: "info.circle"; color: Ink.tertiary; anchors.verticalCenter: parent.verticalCenter }
    }
    BulkBar {
        width: parent.width
        fields: BulkBarFields.ticks(7, 40, undefined, BulkBarFields.All)
        untickAll: () => {}
    }
    BulkBar {
        width: parent.width
        fields: BulkBarFields.selected(5, actions.length)
        actions: ["Reveal", "Rename", "Move to Trash", "Copy", "Share"].map(title => ({title: title, run: () => {}}))
    }
}
