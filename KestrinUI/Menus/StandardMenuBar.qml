import QtQuick
import QtQuick.Controls
import KestrinUI

// The family's main menu as a menu bar, drawn from StandardMenus' tree; each item's shortcut
// works in the window that shows the bar. Quit goes through the environment's system calls.
MenuBar {
    id: bar

    property alias name: tree.name
    property alias hasHelp: tree.hasHelp

    signal settingsRequested()
    signal helpRequested()

    function rebuild() {
        while (bar.count > 0)
            bar.takeMenu(0).destroy()
        for (const menuEntry of tree.menus) {
            const menu = menuComponent.createObject(bar, { title: menuEntry.title })
            // Items made inside the menu's content go with the menu.
            for (const entry of menuEntry.entries) {
                menu.addItem(entry.separator ? separatorComponent.createObject(menu.contentItem)
                                             : itemComponent.createObject(menu.contentItem, { entry: entry }))
            }
            bar.addMenu(menu)
        }
    }

    StandardMenuModel {
        id: tree
        calls: bar.Environment.macCalls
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
                // A replaced tree goes before its menus do.
                text: entry ? entry.title : ""
                shortcut: entry ? entry.shortcut : ""
                onTriggered: if (entry) entry.trigger()
            }
        }
    }

    Component.onCompleted: rebuild()
}
