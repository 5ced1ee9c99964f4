import QtQuick
import KestrinUI

// The family's four window commands as shortcuts of the window this item is in: Settings Ctrl+,,
// Quit Ctrl+Q through `calls`, Find Ctrl+F posted for this window, Close Ctrl+W of this window.
Item {
    id: commands

    required property MacCallsHandle calls

    signal settingsRequested()

    Shortcut {
        sequence: "Ctrl+,"
        onActivated: commands.settingsRequested()
    }
    Shortcut {
        sequence: "Ctrl+Q"
        onActivated: commands.calls.quit()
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
