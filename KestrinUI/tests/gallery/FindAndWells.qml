import QtQuick
import KestrinUI

// The find field (empty and with a search) above the empty state a search with no row leaves; the
// date well (date only, date and time) and colour wells (opaque and translucent).
Column {
    spacing: Space.l

    SectionLabel { text: "Find field" }
    Row {
        spacing: Space.m
        FindField { width: 240; prompt: "Search apps" }
        FindField { width: 240; prompt: "Search apps"; text: "zz top" }
    }
    NothingMatches { width: 500 }

    SectionLabel { text: "Wells" }
    Row {
        spacing: Space.m
        GlassDatePicker { title: "Due"; selection: new Date(2026, 11, 14) }
        GlassDatePicker { title: "Reminder"; time: true; selection: new Date(2026, 11, 14, 9, 30) }
        GlassColorWell { title: "Tint"; selection: Surface.hex(0x3478F6, 1) }
        GlassColorWell { title: "Highlight"; selection: Surface.hex(0xF2A33A, 0.6); supportsOpacity: true }
    }
}
