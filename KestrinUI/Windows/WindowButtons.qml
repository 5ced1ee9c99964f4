import QtQuick
import KestrinUI

// The close and minimise buttons of a frameless glass window, top left, inside the room the
// window's header leaves there. Close goes through the window's close path (and its gate).
Row {
    id: root

    x: 16
    y: 16
    spacing: Space.s

    Repeater {
        model: [{symbol: "xmark", name: "close", label: Copy.text("menu.close")},
                {symbol: "minus", name: "minimise", label: Copy.text("menu.minimize")}]
        delegate: Rectangle {
            required property var modelData
            objectName: modelData.name
            width: 14
            height: 14
            radius: 7
            color: area.pressed ? Surface.fillStrong : Surface.fill
            border.width: 1
            border.color: Surface.fillEdge
            Accessible.role: Accessible.Button
            Accessible.name: modelData.label

            SymbolImage {
                anchors.centerIn: parent
                name: modelData.symbol
                size: 10
                strokeWidth: 2.4
                color: area.containsMouse ? Ink.primary : Ink.tertiary
            }
            MouseArea {
                id: area
                anchors.fill: parent
                hoverEnabled: true
                onClicked: modelData.name === "close" ? root.Window.window.close()
                                                      : root.Window.window.showMinimized()
            }
        }
    }
}
