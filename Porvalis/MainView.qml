import QtQuick

Rectangle {
    id: view
    property string productName

    color: palette.window

    Text {
        objectName: "productName"
        anchors.centerIn: parent
        text: view.productName
        textFormat: Text.PlainText
        font.pixelSize: 28
        color: view.palette.windowText
    }
}
