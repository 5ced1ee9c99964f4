import QtQuick
import QtQuick.Window
import KestrinUI

Window {
    id: window
    objectName: "main"
    required property string productName
    required property string accent
    required property QtObject model

    width: 940
    height: 660
    minimumWidth: 720
    minimumHeight: 540
    title: productName
    Environment.accent: Accent.forPair(window.accent)

    MainView {
        anchors.fill: parent
        focus: true
        model: window.model
    }

    Shortcut {
        sequences: [StandardKey.Quit]
        context: Qt.ApplicationShortcut
        onActivated: Qt.quit()
    }
}
