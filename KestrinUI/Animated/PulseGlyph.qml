import QtQuick
import KestrinUI

// A heavy symbol that swells (0.94 to 1.08) and brightens (0.75 to 1) and back in 2.2 s, in a
// frame of 1.4 × `size` that leaves room for the swell. An unknown symbol draws nothing. Off screen
// and with reduced motion it stays at rest.
Item {
    id: root

    property string symbol
    property real size: 16
    property color color: Ink.primary

    implicitWidth: 1.4 * size
    implicitHeight: 1.4 * size
    Accessible.ignored: true

    Component {
        id: still
        SymbolImage {
            name: root.symbol
            size: root.size
            color: root.color
            strokeWidth: 3
        }
    }
    Component {
        id: swelling
        LoopLayerView {
            width: root.size
            height: root.size
            reduceMotion: root.Environment.reduceMotion
            onRunningChanged: if (!running) { glyph.scale = 1; glyph.opacity = 1 }
            loop: SequentialAnimation {
                loops: Animation.Infinite
                ParallelAnimation {
                    NumberAnimation { target: glyph; property: "scale"; from: 0.94; to: 1.08; duration: 1100; easing: Motion.easeInOut }
                    NumberAnimation { target: glyph; property: "opacity"; from: 0.75; to: 1; duration: 1100; easing: Motion.easeInOut }
                }
                ParallelAnimation {
                    NumberAnimation { target: glyph; property: "scale"; from: 1.08; to: 0.94; duration: 1100; easing: Motion.easeInOut }
                    NumberAnimation { target: glyph; property: "opacity"; from: 1; to: 0.75; duration: 1100; easing: Motion.easeInOut }
                }
            }

            SymbolImage {
                id: glyph
                name: root.symbol
                size: root.size
                color: root.color
                strokeWidth: 3
            }
        }
    }
    Loader {
        anchors.centerIn: parent
        sourceComponent: root.Environment.offscreen ? still : swelling
    }
}
