import QtQuick
import KestrinUI

// Every symbol of the kit in primary ink and in the accent, and the warning label.
Column {
    spacing: Space.m

    Row {
        spacing: Space.m
        Repeater {
            model: Symbols.names()
            SymbolImage { required property string modelData; name: modelData; size: 24 }
        }
    }
    Row {
        id: accented
        spacing: Space.m
        Repeater {
            model: Symbols.names()
            SymbolImage { required property string modelData; name: modelData; size: 24; color: accented.Environment.accentInk }
        }
    }
    DangerIconLabel { text: "Couldn't change this. Try again from System Settings."; textColor: Ink.secondary }
}
