import QtQuick
import KestrinUI

// Suggestion cards: ticked with a size, an open button with a chevron and a detail; a symbol with a
// busy line; a disabled mixed tick without a size, with a long reason.
Column {
    spacing: Space.m
    width: 480

    SuggestionCard {
        width: parent.width
        title: "Browser caches"
        size: 1843200000
        reason: "Rebuilt by the browsers when they need them."
        detail: "~/Library/Caches/Browsers"
        symbol: "folder"
        openTitle: "Show"
        chevron: true
        tick: ({state: TickBoxMark.On, enabled: true, toggle: () => {}})
    }
    SuggestionCard {
        width: parent.width
        title: "Old downloads"
        size: 0
        reason: "Not opened for a year."
        symbol: "arrow.down.circle"
        busy: "Measuring…"
        openTitle: "Review"
    }
    SuggestionCard {
        width: parent.width
        title: "Mail attachments"
        reason: "Copies of attachments that stay in Mail, so they can be removed here and opened again from the messages that carry them."
        detail: ""
        symbol: "trash"
        tick: ({state: TickBoxMark.Mixed, enabled: false, label: "Mail attachments", toggle: () => {}})
    }
}
