import QtQuick
import KestrinUI

// The menu-bar card with the item shown (the switch alone) and hidden (the Quit row below a
// hairline).
Column {
    spacing: Space.xl
    padding: Space.l

    MenuBarIconCard { width: 520; app: "Velvik"; isOn: true }
    MenuBarIconCard { width: 520; app: "Velvik"; isOn: false }
}
