import QtQuick
import KestrinUI

// A dot in the accent's top colour whose opacity breathes (down to 0.35 and back in 1.8 s): that
// something is alive. Off screen a still solid dot; with reduced motion it stays at full opacity.
Item {
    id: root

    property real size: 14

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Component {
        id: still
        Rectangle {
            width: root.size
            height: root.size
            radius: root.size / 2
            color: root.Environment.accentTop
        }
    }
    Component {
        id: breathing
        LoopLayerView {
            width: root.size
            height: root.size
            reduceMotion: root.Environment.reduceMotion
            onRunningChanged: if (!running) dot.opacity = 1
            loop: SequentialAnimation {
                loops: Animation.Infinite
                NumberAnimation { target: dot; property: "opacity"; from: 1; to: 0.35; duration: 900; easing: Motion.easeInOut }
                NumberAnimation { target: dot; property: "opacity"; from: 0.35; to: 1; duration: 900; easing: Motion.easeInOut }
            }

            Rectangle {
                id: dot
                anchors.fill: parent
                radius: Math.min(width, height) / 2
                color: root.Environment.accentTop
            }
        }
    }
    Loader {
        anchors.centerIn: parent
        sourceComponent: root.Environment.offscreen ? still : breathing
    }
}
