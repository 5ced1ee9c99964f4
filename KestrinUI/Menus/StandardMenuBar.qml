import QtQuick
import QtQuick.Controls
import KestrinUI

// The family's main menu as a menu bar, drawn from StandardMenus' tree; each item's shortcut
// works in the window that shows the bar. Quit goes through the environment's system calls.
//
// An application changes the tree in named places with `changes`, a list of groups
// {place, items: [{id, title}]} (an empty id is a separator):
//   "appSettings" replaces the application menu's Settings item,
//   "afterAbout"  opens the application menu (the family menu has no About item to follow),
//   "file"        is a File menu after the application menu,
//   "view"        is a View menu after Edit,
//   "help"        is the Help menu, in place of the family's.
// Their items carry no shortcut of their own (the application gives its keys to every window);
// choosing one emits `changeTriggered(id)`, and `enabledOf(id)` is asked again whenever
// `revision` changes.
MenuBar {
    id: bar

    property alias name: tree.name
    property alias hasHelp: tree.hasHelp
    property var changes: []
    property int revision: 0
    property var enabledOf: id => true

    signal settingsRequested()
    signal helpRequested()
    signal changeTriggered(string id)

    function rebuild() {
        while (bar.count > 0)
            bar.takeMenu(0).destroy()
        const places = {}
        for (const group of bar.changes)
            places[group.place] = group.items
        const addChanges = (menu, items) => {
            for (const item of items) {
                menu.addItem(item.id === "" ? separatorComponent.createObject(menu.contentItem)
                                            : changeComponent.createObject(menu.contentItem, { change: item }))
            }
        }
        const addMenu = (title, fill) => {
            const menu = menuComponent.createObject(bar, { title: title })
            fill(menu)
            bar.addMenu(menu)
        }
        const menus = tree.menus
        menus.forEach((menuEntry, index) => {
            // The family tree: the application menu, Edit, Window and, with a help action, Help.
            if (index === 3 && places.help)
                return
            addMenu(menuEntry.title, menu => {
                if (index === 0 && places.afterAbout) {
                    addChanges(menu, places.afterAbout)
                    menu.addItem(separatorComponent.createObject(menu.contentItem))
                }
                menuEntry.entries.forEach((entry, position) => {
                    if (index === 0 && position === 0 && places.appSettings)
                        addChanges(menu, places.appSettings)
                    else
                        menu.addItem(entry.separator ? separatorComponent.createObject(menu.contentItem)
                                                     : itemComponent.createObject(menu.contentItem, { entry: entry }))
                })
            })
            if (index === 0 && places.file)
                addMenu(Copy.menusFile(), menu => addChanges(menu, places.file))
            if (index === 1 && places.view)
                addMenu(Copy.menusView(), menu => addChanges(menu, places.view))
        })
        if (places.help)
            addMenu(Copy.menusHelp(), menu => addChanges(menu, places.help))
    }

    onChangesChanged: rebuild()

    // The bar and its menus in the family's look, light or dark.
    palette.window: Surface.windowTop
    palette.button: Surface.windowTop
    palette.base: Surface.windowTop
    palette.windowText: Ink.primary
    palette.buttonText: Ink.primary
    palette.text: Ink.primary
    palette.mid: Surface.hairline
    palette.dark: Surface.hairline
    palette.light: Surface.fill
    palette.midlight: Surface.fill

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
    Component {
        id: changeComponent
        MenuItem {
            required property var change
            objectName: "menu-" + change.id
            text: change.title
            enabled: {
                bar.revision
                return bar.enabledOf(change.id)
            }
            onTriggered: bar.changeTriggered(change.id)
        }
    }

    Component.onCompleted: rebuild()
}
