import QtQuick
import KestrinUI

// The empty state with a prominent action and without one (no button, no gap), and glass progress
// bars at nothing done, partway and beyond done.
Column {
    spacing: Space.l

    Row {
        spacing: Space.l
        EmptyState {
            width: 380
            symbol: "wifi.slash"
            title: "You are offline"
            line: "The catalog could not be reached. Check the connection, then try again; the last list stays available."
            action: ({title: "Try Again", run: () => {}})
            prominent: true
        }
        EmptyState {
            width: 300
            symbol: "checkmark"
            title: "All up to date"
            line: "Every app is current."
        }
    }

    SectionLabel { text: "Progress" }
    Column {
        spacing: Space.m
        GlassProgress { width: 320; value: 0; title: "Nothing" }
        GlassProgress { width: 320; value: 0.4; title: "Partway" }
        GlassProgress { width: 320; value: 1.5; barHeight: 10; title: "Done" }
    }
}
