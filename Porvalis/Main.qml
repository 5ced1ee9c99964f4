import QtQuick
import QtQuick.Window
import KestrinUI
import Porvalis

Window {
    id: window
    objectName: "main"
    required property string productName
    required property string accent
    required property PorvalisModel model
    // The menu commands (MenuCommandsHandle), drawn as the menu bar when given.
    property QtObject commands: null

    width: 940
    height: 660
    minimumWidth: 720
    minimumHeight: 540
    title: productName
    // The backdrop's top, also where the scene has not drawn yet: before the first frame, while
    // the window grows.
    color: Surface.windowTop
    Environment.accent: Accent.forPair(window.accent)

    WindowFill {}

    Loader {
        id: menuBar
        objectName: "menuBar"
        anchors { top: parent.top; left: parent.left; right: parent.right }
        active: window.commands !== null
        sourceComponent: AppMenuBar {
            commands: window.commands
            name: window.productName
        }
    }

    MainView {
        anchors { top: menuBar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        focus: true
        model: window.model
    }
}
