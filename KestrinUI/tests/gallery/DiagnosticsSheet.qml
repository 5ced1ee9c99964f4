import QtQuick
import KestrinUI

// The report for support as its sheet shows it, over the window backdrop.
Item {
    implicitWidth: sheet.implicitWidth
    implicitHeight: sheet.implicitHeight

    Backdrop { anchors.fill: parent }
    DiagnosticsSheet {
        id: sheet
        anchors.fill: parent
        text: ["Velvik report", "Version: 1.4 (27)", "macOS: Debian GNU/Linux 12 (bookworm) 6.1.0",
               "Mac: ThinkPad X1 Carbon", "", "09:14:02 library: loaded 42 colours",
               "09:14:03 sync: up to date", "", Copy.text("diagnostics.footer", ["Velvik", 200])].join("\n")
    }
}
