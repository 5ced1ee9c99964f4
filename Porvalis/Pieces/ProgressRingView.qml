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
    Shadow {
        level: Shadow.Glow
        anchors.fill: ring
        source: glowSource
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
        MotionBehavior on shown { timing: root.spring; offscreen: root.Environment.offscreen }
    }
    Shadow {
        level: Shadow.Glow
        anchors.fill: spinner
        source: spinner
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
