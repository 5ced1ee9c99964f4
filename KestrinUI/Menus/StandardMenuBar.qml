import QtQuick
import QtQuick.Controls.Basic
import KestrinUI

// The family's main menu as a menu bar, drawn from StandardMenus' tree; each item's shortcut
// works in the window that shows the bar and shows beside it. About shows the standard about panel
// (`AboutPanel`); Quit goes through the environment's system calls. The family's items are enabled
// as the tree says each time their menu opens (the Edit items while the focused item takes them). The bar holds its window's Find command on the FindBus, so that a find field in
// the same window leaves Ctrl+F to it. The bar is `barHeight` tall and draws in the family's look
// whatever style the application runs with (the Basic style's controls under its own delegates).
// While a menu is open the family's keys (the bar's Shortcuts) wait for it to close: Qt holds every
// shortcut outside an open menu.
//
// An application changes the tree in named places with `changes`, a list of groups
// {place, items: [{id, title}]} (an empty id is a separator), merged by `MenuMerge`:
//   "appSettings" replaces the application menu's Settings item,
//   "afterAbout"  follows the application menu's About item,
//   "file"        is a File menu after the application menu,
//   "view"        is a View menu after Edit,
//   "help"        is the Help menu, in place of the family's.
// Their items carry no shortcut of their own (the application gives its keys to every window),
// only its text beside the title (`keys`, optional); choosing one emits `changeTriggered(id)`, and
// `enabledOf(id)` is asked again whenever `revision` changes. A disabled item is drawn dimmed.
MenuBar {
    id: bar

    readonly property int barHeight: 28

    property alias name: tree.name
    property alias hasHelp: tree.hasHelp
    property alias changes: tree.changes
    property int revision: 0
    property var enabledOf: id => true
    // Set once the bar is complete: the tree changes with each property set while the bar is made,
    // and its menus are built once, when it is complete, rather than at each of those changes.
    property bool complete: false

    // Counts the openings of menus: the family's items ask whether they are enabled at each.
    property int shown: 0
    // The about panel, made when first asked for and kept. By its file, so that its types load only
    // then.
    property Window aboutPanel: null

    function showAbout() {
        if (!bar.aboutPanel)
            bar.aboutPanel = Qt.createComponent("AboutPanel.qml").createObject(bar, { transientParent: bar.Window.window })
        bar.aboutPanel.present()
    }

    signal settingsRequested()
    signal helpRequested()
    signal changeTriggered(string id)

    // The family entries' keys, which work while the menus' items are not made yet.
    property var shortcuts: []

    // Each menu is made with its title only; its items are made when it is first about to show
    // (`fill`), so a window's first frame makes none of them.
    function rebuild() {
        while (bar.count > 0)
            bar.takeMenu(0).destroy()
        // Off at once: destroy() only asks for a later deletion, which may come long after, and an
        // old shortcut still on would share its key with the new one, so that neither acts.
        for (const shortcut of bar.shortcuts) {
            shortcut.enabled = false
            shortcut.destroy()
        }
        const made = []
        for (const merged of tree.merged) {
            bar.addMenu(menuComponent.createObject(bar, { title: merged.title, entries: merged.items }))
            for (const item of merged.items) {
                if (item.kind === "family" && item.entry.shortcut !== "")
                    made.push(shortcutComponent.createObject(bar, { entry: item.entry }))
            }
        }
        bar.shortcuts = made
    }

    // Makes `menu`'s items once, as wide as its widest item and as tall as its items: a menu sizes
    // its list only once shown, and would open as an empty strip.
    function fill(menu) {
        if (menu.filled)
            return
        menu.filled = true
        for (const item of menu.entries) {
            menu.addItem(item.kind === "family" ? itemComponent.createObject(menu.contentItem, { entry: item.entry })
                         : item.kind === "change" ? changeComponent.createObject(menu.contentItem, { change: item.change })
                         : separatorComponent.createObject(menu.contentItem))
        }
        let widest = 180
        let tall = menu.topPadding + menu.bottomPadding
        for (let i = 0; i < menu.count; ++i) {
            widest = Math.max(widest, menu.itemAt(i).implicitWidth)
            tall += menu.itemAt(i).implicitHeight
        }
        menu.width = widest + menu.leftPadding + menu.rightPadding
        menu.height = tall
    }

    // A menu that closes without the bar (a click beside it, Escape while the pointer rests on its
    // title) is handed back to the bar as a click on its lit title, so that no title stays lit and
    // the next click on another title opens that title's menu. This drives Qt 6.4's own toggle
    // state, which QQuickMenuBar keeps privately (its current item and whether it pops menus up as
    // the pointer moves) and clears only for menus it closed itself: after a Qt upgrade check first
    // whether this is still needed and still right
    // (MenuBarOnScreen.AMenuClosedWithoutTheBarLeavesTheNextClickToOpen). `acting` is true while
    // the bar handles a click on a title or a key, to the end of that event: a menu the bar closes
    // then is its own.
    property bool acting: false

    function act() {
        bar.acting = true
        Qt.callLater(bar.endActing)
    }
    function endActing() {
        bar.acting = false
    }
    function closed(menu) {
        const title = menu.parent
        if (!bar.acting && title && title.highlighted)
            title.triggered()
    }
    Keys.onPressed: event => {
        bar.act()
        event.accepted = false
    }

    // The item that holds the focus while no menu of the bar is open. An open menu holds the focus
    // and gives it back only once its closing motion ends, after the chosen item has acted: the item
    // gives it back first, so that an Edit command, sent to the focus object, reaches the text it
    // is about rather than the menu.
    property Item focusOutsideMenus: null

    function menuOpen() {
        for (let i = 0; i < bar.count; ++i) {
            if (bar.menuAt(i).visible)
                return true
        }
        return false
    }
    function noteFocus() {
        if (!bar.menuOpen())
            bar.focusOutsideMenus = bar.Window.activeFocusItem
    }
    function giveFocusBack() {
        if (bar.focusOutsideMenus)
            bar.focusOutsideMenus.forceActiveFocus(Qt.PopupFocusReason)
    }
    Connections {
        target: bar.Window.window
        function onActiveFocusItemChanged() {
            bar.noteFocus()
        }
    }

    // The window whose Find command this is, held on the bus so that find fields leave Ctrl+F here.
    property var heldWindow: null

    function holdWindow() {
        if (bar.heldWindow === bar.Window.window)
            return
        if (bar.heldWindow)
            FindBus.releaseCommand(bar.heldWindow)
        bar.heldWindow = bar.Window.window
        if (bar.heldWindow)
            FindBus.holdCommand(bar.heldWindow)
    }
    Window.onWindowChanged: holdWindow()
    Component.onDestruction: {
        if (bar.heldWindow)
            FindBus.releaseCommand(bar.heldWindow)
    }

    // One height and one look, light or dark, whatever the style.
    implicitHeight: bar.barHeight
    padding: 0
    spacing: 0
    delegate: MenuBarItem {
        id: title
        implicitWidth: label.implicitWidth + 20
        implicitHeight: bar.barHeight
        padding: 0
        onTriggered: bar.act()
        contentItem: Text {
            id: label
            text: title.text
            textFormat: Text.PlainText
            font: Fonts.regular13
            color: Ink.primary
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            y: 3
            height: bar.barHeight - 6
            radius: 4
            color: title.highlighted ? Surface.fillStrong : "transparent"
        }
    }
    background: Rectangle {
        implicitHeight: bar.barHeight
        color: Surface.windowTop
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 1
            color: Surface.hairline
        }
    }

    StandardMenuModel {
        id: tree
        calls: bar.Environment.macCalls
        onAboutRequested: bar.showAbout()
        onSettingsRequested: bar.settingsRequested()
        onHelpRequested: bar.helpRequested()
        onMenusChanged: if (bar.complete) bar.rebuild()
    }

    Component {
        id: menuComponent
        Menu {
            id: menu
            property var entries: []
            property bool filled: false
            onAboutToShow: {
                bar.shown += 1
                bar.fill(menu)
            }
            onClosed: bar.closed(menu)
            topPadding: 5
            bottomPadding: 5
            background: Rectangle {
                implicitWidth: 180
                radius: 6
                color: Surface.windowTop
                border.width: 1
                border.color: Surface.cardStroke
            }
        }
    }
    Component {
        id: separatorComponent
        MenuSeparator {
            topPadding: 4
            bottomPadding: 4
            leftPadding: 10
            rightPadding: 10
            contentItem: Rectangle {
                implicitHeight: 1
                color: Surface.hairline
            }
        }
    }
    Component {
        id: itemComponent
        StandardMenuItem {
            required property MenuEntry entry
            // A replaced tree goes before its menus do.
            text: entry ? entry.title : ""
            keys: entry ? entry.shortcut : ""
            // Asked as the menu opens, before the menu takes the focus from the item asked about.
            enabled: {
                bar.shown
                return entry ? entry.isEnabled() : false
            }
            onTriggered: {
                bar.giveFocusBack()
                if (entry)
                    entry.trigger()
            }
        }
    }
    Component {
        id: shortcutComponent
        Shortcut {
            required property MenuEntry entry
            sequence: entry ? entry.shortcut : ""
            onActivated: if (entry) entry.trigger()
        }
    }
    Component {
        id: changeComponent
        StandardMenuItem {
            required property var change
            objectName: "menu-" + change.id
            text: change.title
            keys: change.keys ?? ""
            enabled: {
                bar.revision
                return bar.enabledOf(change.id)
            }
            onTriggered: {
                bar.giveFocusBack()
                bar.changeTriggered(change.id)
            }
        }
    }

    Component.onCompleted: {
        complete = true
        rebuild()
        holdWindow()
        noteFocus()
    }
}
