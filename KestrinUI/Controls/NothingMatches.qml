import QtQuick
import KestrinUI

// What a filtered list shows when the search leaves no row: the empty state with a magnifying
// glass and a prominent button that runs `clear`.
EmptyState {
    id: root

    property var clear: () => {}

    symbol: "magnifyingglass"
    title: Copy.text("find.nothing")
    line: Copy.text("find.nothingLine")
    action: ({title: Copy.text("find.clear"), run: () => root.clear()})
    prominent: true
}
