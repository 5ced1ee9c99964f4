import QtQuick
import KestrinUI

// Field pieces: glass fields (empty with a symbol, with text and its clear button, lit by an
// outside focus, secure, monospaced), tick boxes (on, off, mixed, disabled) and the tick-box toggle
// style, key caps, steppers (counting and typed) and menu chips (wide and narrow).
Column {
    spacing: Space.l

    SectionLabel { text: "Glass fields" }
    Row {
        spacing: Space.m
        GlassField { prompt: "Search apps"; symbol: "magnifyingglass" }
        GlassField { prompt: "Name"; text: "Orvey Notes" }
        GlassField { prompt: "Focused from outside"; outsideFocus: true }
    }
    Row {
        spacing: Space.m
        GlassField { prompt: "Password"; text: "secret"; kind: GlassField.Secure }
        GlassField { prompt: "Key"; text: "0123-ABCD"; kind: GlassField.Monospaced }
    }

    SectionLabel { text: "Tick boxes" }
    Row {
        spacing: Space.l
        TickBox { tickState: TickBoxMark.On; label: "On" }
        TickBox { tickState: TickBoxMark.Off; label: "Off" }
        TickBox { tickState: TickBoxMark.Mixed; label: "Mixed" }
        TickBox { tickState: TickBoxMark.Off; enabled: false; label: "Disabled" }
        TickBox { tickState: TickBoxMark.On; enabled: false; label: "Disabled on" }
        TickBoxStyle { text: "Keep a copy"; checked: true }
        TickBoxStyle { text: "Hidden label"; labelsHidden: true }
    }

    SectionLabel { text: "Key caps" }
    Row {
        spacing: Space.s
        KeyCap { text: "K" }
        KeyCap { text: "Ctrl" }
        KeyCap { text: "Ctrl + Alt + Space" }
    }

    SectionLabel { text: "Steppers" }
    Row {
        spacing: Space.l
        GlassStepper { title: "Copies"; value: 0; from: 0; to: 10 }
        GlassStepper { title: "Copies"; value: 4; from: 0; to: 10; valueText: n => n + " copies" }
        GlassStepper { title: "Offset"; value: -250; from: -1000; to: 5; stepSize: 50; typed: true }
    }

    SectionLabel { text: "Menu chips" }
    Row {
        spacing: Space.l
        MenuChip { title: "Sort"; options: ["Name", "Size", "Date"]; selection: "Size" }
        Item {
            width: 90
            height: 26
            MenuChip {
                width: parent.width
                title: "Sort"
                options: ["A very long option name"]
                selection: "A very long option name"
            }
        }
    }
}
