import QtQuick
import KestrinUI

// The tool row wide enough for every tool, and narrow with the rest under More (a disabled tool
// among them); the pinned tool stays at the end. Below, the row icon buttons, one disabled.
Column {
    spacing: Space.xl

    readonly property var tools: [
        {title: "Refresh", symbol: "arrow.clockwise", enabled: true, run: () => {}},
        {title: "Show in Folder", symbol: "folder", enabled: true, run: () => {}},
        {title: "Remove", symbol: "trash", enabled: false, run: () => {}},
    ]
    readonly property var pinned: [{title: "Find", symbol: "magnifyingglass", enabled: true, run: () => {}}]

    OverflowToolRow { width: 560; tools: parent.tools; pinned: parent.pinned }
    OverflowToolRow { width: 360; tools: parent.tools; pinned: parent.pinned }
    Row {
        spacing: Space.m
        RowIconButton { symbol: "info.circle"; label: "Details" }
        RowIconButton { symbol: "xmark"; label: "Remove" }
        RowIconButton { symbol: "arrow.down"; label: "Install"; enabled: false }
    }
}
