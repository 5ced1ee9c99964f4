import QtQuick
import KestrinUI

// A menu chip with its menu open: a header, the chosen option's check, a divider, a disabled option.
Item {
    implicitWidth: 260
    implicitHeight: 200

    MenuChip {
        id: chip
        title: "Sort"
        sections: [{header: "Order", options: ["Name", "Size", "Date"]}, {header: undefined, options: ["Custom"]}]
        disabled: option => option === "Custom"
        selection: "Size"
        Component.onCompleted: clicked()
    }
}
