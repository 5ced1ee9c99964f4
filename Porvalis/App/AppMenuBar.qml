import QtQuick
import KestrinUI

// The kit's menu bar with the hub's commands in their five places. Their keys come from the
// window's CommandShortcuts; Quit asks the application's quitter through `commands.calls`.
StandardMenuBar {
    id: bar
    required property QtObject commands

    Environment.macCalls: bar.commands.calls
    changes: bar.commands.groups
    revision: bar.commands.revision
    enabledOf: id => bar.commands.isEnabled(id)
    onChangeTriggered: id => bar.commands.trigger(id)
}
