import QtQuick
import KestrinUI

// The find field above a list: a plain glass field with a magnifying glass. Escape clears a text
// (the field keeps focus), and on an empty field hands focus to `list`, or just gives it up; Down
// hands focus to `list` when there is one, else travels on. Ctrl+F and a find request on the
// `FindBus` for this field's own window focus it. Every focus change goes through `fieldFocus`
// when the caller gives one, else through the field's own. `text` is the caller's search text.
FocusScope {
    id: root

    property string prompt
    property alias text: field.text
    // The list's focus, owned by the caller; null without a list.
    property FocusBinding list: null
    // The field's focus, owned by the caller; null to keep its own.
    property FocusBinding fieldFocus: null

    readonly property FocusBinding focusInUse: fieldFocus ? fieldFocus : ownFocus

    function leave() {
        root.focusInUse.focused = false
        if (root.list)
            root.list.focused = true
    }

    implicitWidth: field.implicitWidth
    implicitHeight: field.implicitHeight

    FocusBinding { id: ownFocus }

    // Where the window has its Find command, that command's request focuses the field.
    Shortcut {
        sequences: [StandardKey.Find]
        enabled: FindBus.commandsRevision >= 0 && !FindBus.hasCommand(root.Window.window)
        onActivated: root.focusInUse.focused = true
    }

    // The window this field answers Find in, held on the bus so that the menus offer Find there.
    property var heldWindow: null

    function holdWindow() {
        if (root.heldWindow === root.Window.window)
            return
        if (root.heldWindow)
            FindBus.releaseField(root.heldWindow)
        root.heldWindow = root.Window.window
        if (root.heldWindow)
            FindBus.holdField(root.heldWindow)
    }
    Component.onCompleted: holdWindow()
    Window.onWindowChanged: holdWindow()
    Component.onDestruction: {
        if (root.heldWindow)
            FindBus.releaseField(root.heldWindow)
    }

    Connections {
        target: FindBus
        function onFindRequested(window) {
            if (window && window === root.Window.window)
                root.focusInUse.focused = true
        }
    }

    GlassField {
        id: field
        objectName: "field"
        anchors.fill: parent
        prompt: root.prompt
        symbol: "magnifyingglass"
        kind: GlassField.Plain
        onOutsideFocusChanged: {
            if (outsideFocus !== undefined && root.focusInUse && root.focusInUse.focused !== outsideFocus)
                root.focusInUse.focused = outsideFocus
        }

        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Escape) {
                if (field.text !== "")
                    field.text = ""
                else
                    root.leave()
                event.accepted = true
            } else if (event.key === Qt.Key_Down && root.list) {
                root.leave()
                event.accepted = true
            }
        }
    }

    Binding {
        target: field
        property: "outsideFocus"
        // Null only while the field is torn down.
        value: root.focusInUse ? root.focusInUse.focused : false
        restoreMode: Binding.RestoreNone
    }
}
