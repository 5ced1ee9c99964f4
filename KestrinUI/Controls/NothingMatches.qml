import QtQuick
import KestrinUI

// What a filtered list shows when the search leaves no row: the empty state with a magnifying
// glass and a prominent button that runs `clear`.
EmptyState {
    id: root

    property var clear: () => {}

    symbol: "magnifyingglass"
    title: Copy.findNothing()
    line: Copy.findNothingLine()
    action: ({title: Copy.findClear(), run: () => root.clear()})
    prominent: true
}
