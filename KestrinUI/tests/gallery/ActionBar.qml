import QtQuick
import KestrinUI

// The action bar ready with a link note, ready and disabled with a plain note, and busy with a
// determinate bar and Stop.
Column {
    spacing: Space.l
    width: 620

    ActionBar {
        width: parent.width
        line: "3 apps chosen · 412 MB"
        action: "Install"
        returnKey: true
        note: ({text: "Show what changes", hint: "Lists the files each app adds", run: () => {}})
        run: () => {}
    }
    ActionBar {
        width: parent.width
        line: "No app chosen"
        action: "Install"
        actionEnabled: false
        note: ({text: "2 apps need a restart afterwards", hint: ""})
    }
    ActionBar {
        width: parent.width
        action: "Install"
        busy: ({sentence: "Installing Velvik", value: 0.6, stop: () => {}})
    }
}
