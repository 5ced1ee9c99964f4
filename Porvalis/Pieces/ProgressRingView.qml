import QtQuick
import KestrinUI
import Porvalis

// A progress ring: its track, the arc of a known fraction (springing to each new one), a still or
// turning arc for unknown progress, and the stop mark when the job can be stopped.
Item {
    id: root

    property var fraction
    property bool stoppable: false
    property real size: 28

    readonly property var spring: Motion.gentleFor(root.Environment.reduceMotion)
    readonly property alias progress: ring.progress
    readonly property alias shown: ring.shown

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    // The glow lights the arc alone: its source is the same ring without track and stop mark.
    Glow {
        anchors.fill: ring
        source: glowSource
        glowColor: root.Environment.accentTop
        visible: ring.glow && ring.progress === "arc"
    }
    ProgressRing {
        id: glowSource
        objectName: "glowSource"
        anchors.fill: parent
        visible: false
        arcOnly: true
        fraction: ring.fraction
        stoppable: ring.stoppable
        offscreen: ring.offscreen
        shown: ring.shown
        accentTop: root.Environment.accentTop
        accentBottom: root.Environment.accentBottom
    }
    ProgressRing {
        id: ring
        objectName: "ring"
        anchors.fill: parent
        fraction: root.fraction
        stoppable: root.stoppable
        offscreen: root.Environment.offscreen
        shown: typeof root.fraction === "number" ? root.fraction : 0
        trackColor: Surface.fill
        accentTop: root.Environment.accentTop
        accentBottom: root.Environment.accentBottom
        stopColor: Ink.primary
        Behavior on shown {
            enabled: root.spring !== null && !root.Environment.offscreen
            NumberAnimation {
                duration: root.spring ? root.spring.duration : 0
                easing: root.spring ? root.spring.easing : Motion.brief.easing
            }
        }
    }
    Glow {
        anchors.fill: spinner
        source: spinner
        glowColor: root.Environment.accentTop
        visible: spinner.visible
    }
    Loader {
        id: spinner
        objectName: "spinner"
        anchors.fill: parent
        active: ring.progress === "spinner"
        visible: active
        sourceComponent: SpinArc {}
    }
}
