import QtQuick
import QtQuick.Controls
import KestrinUI

// The family's main menu as a menu bar, drawn from StandardMenus' tree; each item's shortcut
// works in the window that shows the bar.
MenuBar {
    id: bar

    property alias name: tree.name
    property alias hasHelp: tree.hasHelp
    property alias calls: tree.calls

    signal settingsRequested()
    signal helpRequested()

    function rebuild() {
        while (bar.count > 0)
            bar.takeMenu(0).destroy()
        for (const menuEntry of tree.menus) {
            const menu = menuComponent.createObject(bar, { title: menuEntry.title })
            for (const entry of menuEntry.entries) {
                menu.addItem(entry.separator ? separatorComponent.createObject(menu)
                                             : itemComponent.createObject(menu, { entry: entry }))
            }
            bar.addMenu(menu)
        }
    }

    StandardMenuModel {
        id: tree
        onSettingsRequested: bar.settingsRequested()
        onHelpRequested: bar.helpRequested()
        onMenusChanged: bar.rebuild()
    }

    Component {
        id: menuComponent
        Menu {}
    }
    Component {
        id: separatorComponent
        MenuSeparator {}
    }
    Component {
        id: itemComponent
        MenuItem {
            required property MenuEntry entry
            action: Action {
                text: entry.title
                shortcut: entry.shortcut
                onTriggered: entry.trigger()
            }
        }
    }

    Component.onCompleted: rebuild()
}
