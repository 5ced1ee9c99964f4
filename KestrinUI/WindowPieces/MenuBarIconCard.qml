import QtQuick
import KestrinUI

// The settings card that shows or hides an application's menu-bar item. While the item is hidden
// the card offers a Quit button, as the menu that holds Quit is then out of reach. The switch
// writes `isOn` itself; a caller that keeps the value elsewhere binds both ways (a `Binding` on
// `isOn` and `onIsOnChanged`).
SettingsCard {
    id: root

    // The application's name.
    property string app
    // Whether the menu-bar item is shown.
    property bool isOn: true

    SettingsSwitch {
        objectName: "showIcon"
        title: Copy.text("menubar.showIcon")
        detail: Copy.text("menubar.showIconDetail", [root.app])
        checked: root.isOn
        onToggled: on => root.isOn = on
    }
    SettingsRow {
        objectName: "quitRow"
        visible: !root.isOn
        PillButton {
            objectName: "quit"
            text: Copy.text("menu.quit", [root.app])
            onClicked: root.Environment.macCalls.quit()
        }
    }
}
