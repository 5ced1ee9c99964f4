import QtQuick
import KestrinUI

// The settings shell in its glass look: the General tab with the login switch and the updates
// row, and the About tab with the support card, one above the other.
Column {
    readonly property var info: ({CFBundleDisplayName: "Velvik", CFBundleIdentifier: "com.example.velvik",
                                  CFBundleShortVersionString: "1.4", CFBundleVersion: "27",
                                  KSSupportEmail: "help@example.com", KSSiteURL: "https://example.com/velvik"})
    spacing: 0

    Repeater {
        model: ["general", "about"]
        SettingsShell {
            width: 640
            height: implicitHeight
            name: "Velvik"
            tabs: SettingsTab.all
            selection: modelData
            label: tab => tab === "general" ? Copy.text("settings.tab.general") : Copy.text("settings.tab.about")
            content: tab => tab === "general" ? general : about
        }
    }
    Component {
        id: general
        GeneralSettingsTab {
            offersLoginItem: true
            updates: UpdatesState { configured: true; canCheck: true }
        }
    }
    Component {
        id: about
        AboutSettingsTab {
            aboutLine: "Keeps the colours you love close at hand."
            Component.onCompleted: model.info = info
        }
    }
}
