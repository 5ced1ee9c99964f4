import QtQuick
import KestrinUI

// The family's four window commands as shortcuts of the window this item is in: Settings Ctrl+,,
// Quit Ctrl+Q through the environment's system calls, Find Ctrl+F posted for this window and
// Close Ctrl+W of this window.
Item {
    id: commands

    signal settingsRequested()

    // The window whose Find command this is, held on the bus so that find fields leave Ctrl+F here.
    property var heldWindow: null

    function holdWindow() {
        if (commands.heldWindow === commands.Window.window)
            return
        if (commands.heldWindow)
            FindBus.releaseCommand(commands.heldWindow)
        commands.heldWindow = commands.Window.window
        if (commands.heldWindow)
            FindBus.holdCommand(commands.heldWindow)
    }
    Component.onCompleted: holdWindow()
    Window.onWindowChanged: holdWindow()
    Component.onDestruction: {
        if (commands.heldWindow)
            FindBus.releaseCommand(commands.heldWindow)
    }

    Shortcut {
        sequence: "Ctrl+,"
        onActivated: commands.settingsRequested()
    }
    Shortcut {
        sequence: "Ctrl+Q"
        onActivated: commands.Environment.macCalls.quit()
    }
    Shortcut {
        sequence: "Ctrl+F"
        onActivated: FindBus.post(commands.Window.window)
    }
    Shortcut {
        sequence: "Ctrl+W"
        onActivated: {
            if (commands.Window.window)
                commands.Window.window.close()
        }
    }
}
