import QtQuick
import KestrinUI

// The settings window's content: the kit's settings frame with its General and About tabs. The
// window sets `productName` and `aboutLine`; the chosen tab lasts while the program runs.
SettingsShell {
    id: root

    property string productName
    property string aboutLine

    name: productName
    tabs: SettingsTab.all
    selection: "general"
    label: tab => tab === "general" ? Copy.settingsTabGeneral() : Copy.settingsTabAbout()
    content: tab => tab === "general" ? general : about

    Component {
        id: general
        GeneralSettingsTab { offersLoginItem: true }
    }
    Component {
        id: about
        AboutSettingsTab { aboutLine: root.aboutLine }
    }
}
