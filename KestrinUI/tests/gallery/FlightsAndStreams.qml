import QtQuick
import KestrinUI

// A flight frozen halfway from a tile to the dock (with the start and target frames outlined) and a
// return flight, frozen halfway too; flow streams (square dashes, thin dashes, stopped) and
// breathing shapes, on screen and drawn off screen.
Column {
    spacing: Space.l

    SectionLabel { text: "Dock flight, frozen" }
    Item {
        width: 420
        height: 160

        DockFlightList {
            id: outbound
            Component.onCompleted: {
                launch(Qt.rect(10, 10, 56, 56), Qt.rect(330, 100, 40, 40), "Orvey", false)
                launch(Qt.rect(150, 96, 56, 56), Qt.rect(330, 10, 40, 40), "Velvik", true)
            }
        }
        Rectangle { x: 10; y: 10; width: 56; height: 56; radius: 12; color: "transparent"; border.width: 1; border.color: Surface.fillEdge }
        Rectangle { x: 330; y: 100; width: 40; height: 40; radius: 10; color: "transparent"; border.width: 1; border.color: Surface.fillEdge }
        Rectangle { x: 150; y: 96; width: 56; height: 56; radius: 12; color: "transparent"; border.width: 1; border.color: Surface.fillEdge }
        Rectangle { x: 330; y: 10; width: 40; height: 40; radius: 10; color: "transparent"; border.width: 1; border.color: Surface.fillEdge }
        DockFlights {
            anchors.fill: parent
            flights: outbound
            frozen: 0.5
            face: Component {
                AccentGradient {
                    radius: 12
                    SymbolImage { anchors.centerIn: parent; name: "folder"; size: 24; color: Ink.onAccent }
                }
            }
        }
    }

    Repeater {
        model: [false, true]
        Column {
            id: look
            required property bool modelData
            spacing: Space.m
            Component.onCompleted: Environment.offscreen = modelData

            SectionLabel { text: look.modelData ? "Drawn off screen" : "Flow stream and breathing shape" }
            Row {
                spacing: Space.l
                FlowStream {
                    width: 200; height: 40; running: true; size: 6; gap: 18
                    color: look.Environment.accentInk
                    route: (w, h) => "M0 %1 C%2 0 %3 %4 %5 %1".arg(h / 2).arg(w / 3).arg(2 * w / 3).arg(h).arg(w)
                }
                FlowStream {
                    width: 160; height: 40; running: true; size: 2; gap: 8; lineWidth: 1
                    color: Ink.secondary
                    route: (w, h) => "M0 %1 L%2 %1".arg(h / 2).arg(w)
                }
                FlowStream {
                    width: 160; height: 40; running: false; size: 8; gap: 6; lineWidth: 3
                    color: Ink.primary
                    route: (w, h) => "M0 %1 L%2 %3".arg(h - 4).arg(w).arg(4)
                }
                BreathingShape {
                    width: 40; height: 40; play: 1
                    color: look.Environment.accentTop
                    shape: (w, h) => "M%1 0 L%2 %3 L0 %3 Z".arg(w / 2).arg(w).arg(h)
                }
                BreathingShape {
                    width: 40; height: 40; play: 1
                    color: Ink.tertiary
                    shape: (w, h) => "M0 %1 A%1 %1 0 1 0 %2 %1 A%1 %1 0 1 0 0 %1 Z".arg(w / 2).arg(w)
                }
            }
        }
    }
}
