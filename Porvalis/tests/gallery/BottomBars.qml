import QtQuick
import KestrinUI
import Porvalis

// The bottom bar with each of its buttons, and without one.
Column {
    spacing: 8
    width: 560
    Repeater {
        model: [
            {line: "Apps install to ~/Applications.", kind: ""},
            {line: "Installing 2 of 3 apps · Velvik", kind: "stopAll"},
            {line: "2 apps could not be installed.", kind: "tryAgain", count: 2},
            {line: "Velvik is installed.", kind: "open", name: "Velvik"},
            {line: "3 updates are ready.", kind: "updateAll", count: 3},
            {line: "5 apps of the box are not installed yet.", kind: "installAll", count: 5},
            {line: "Couldn't check for updates.", kind: "checkAgain"}
        ]
        BottomBar {
            required property var modelData
            width: 560
            line: modelData.line
            button: modelData.kind === "" ? undefined
                    : FakeCards.barButton(modelData.kind, modelData.count || 0, modelData.name || "")
        }
    }
}
