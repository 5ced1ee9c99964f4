import QtQuick
import KestrinUI

// Done cards drawn off screen (the check finished, the number at its value): with Put Back and
// skipped items (two listed of 250), and without either.
Row {
    spacing: Space.l
    Component.onCompleted: Environment.offscreen = true

    DoneCard {
        value: 1284
        text: number => Math.round(number).toLocaleString(Qt.locale("en_US"), "f", 0)
        line: "Files moved to the Trash. Nothing else on this computer was changed."
        putBack: () => {}
        skipped: [{name: "Report final.pdf", reason: "In use by another app"}, {name: "Photos Library", reason: "Protected"}]
        skippedAll: ({count: 250, copy: () => ""})
        next: ({title: "Done", run: () => {}})
    }
    DoneCard {
        value: 42
        line: "Files renamed."
        next: ({title: "Start Over", run: () => {}})
    }
}
