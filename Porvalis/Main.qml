import QtQuick
import QtQuick.Window

Window {
    id: window
    objectName: "main"
    required property string productName

    width: 940
    height: 660
    minimumWidth: 720
    minimumHeight: 540
    visible: true
    title: productName

    MainView {
        anchors.fill: parent
        productName: window.productName
    }

    Shortcut {
        sequences: [StandardKey.Quit]
        context: Qt.ApplicationShortcut
        onActivated: Qt.quit()
    }
}
