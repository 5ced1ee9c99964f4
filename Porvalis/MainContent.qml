import QtQuick
import KestrinUI
import Porvalis

// What the main window shows: the menu bar drawn from the menu commands, and the main view. Made
// before the window (see `QmlWindows`) at the window's first size, then filling the window it is
// put in.
Item {
    id: content

    required property string productName
    required property string accent
    required property PorvalisModel model
    // The menu commands (MenuCommandsHandle), drawn as the menu bar when given.
    property QtObject commands: null

    implicitWidth: 940
    implicitHeight: 660
    anchors.fill: parent
    // Set here as on the window, so that nothing inside resolves it anew when put in the window.
    Environment.accent: Accent.forPair(content.accent)

    Loader {
        id: menuBar
        objectName: "menuBar"
        anchors { top: parent.top; left: parent.left; right: parent.right }
        active: content.commands !== null
        sourceComponent: AppMenuBar {
            commands: content.commands
            name: content.productName
        }
    }

    MainView {
        anchors { top: menuBar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        focus: true
        model: content.model
    }
}
