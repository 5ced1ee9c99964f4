import QtQuick
import KestrinUI
import Porvalis

// Every main control, small (tile) and large (page), and every ring state.
Column {
    spacing: 14
    Repeater {
        model: [false, true]
        Row {
            required property bool modelData
            spacing: 14
            Repeater {
                model: [
                    {control: "install"}, {control: "open"}, {control: "update"}, {control: "tryAgain"},
                    {control: "ring", fraction: 0, stoppable: true},
                    {control: "ring", fraction: 0.004, stoppable: true},
                    {control: "ring", fraction: 0.4, stoppable: true},
                    {control: "ring", fraction: 1, stoppable: false},
                    {control: "ring", stoppable: true},
                    {control: "ring", stoppable: false},
                    {control: "none"}
                ]
                MainControl {
                    required property var modelData
                    anchors.verticalCenter: parent.verticalCenter
                    look: FakeCards.control(modelData, parent.modelData)
                }
            }
        }
    }
    Row {
        spacing: 14
        Text { text: "off screen:"; color: Ink.secondary; font: Fonts.regular11p5 }
        MainControl {
            Environment.offscreen: true
            look: FakeCards.control({control: "ring", stoppable: true}, true)
        }
    }
}
