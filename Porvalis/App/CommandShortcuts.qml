import QtQuick

// The menu commands' shortcuts in the window this item is in. Each asks the commands afresh when
// pressed and runs its command only while it is enabled.
Item {
    id: keys
    required property QtObject commands

    Repeater {
        model: keys.commands ? keys.commands.shortcuts : []
        Item {
            required property var modelData
            Shortcut {
                sequence: modelData.sequence
                onActivated: keys.commands.trigger(modelData.id)
            }
        }
    }
}
