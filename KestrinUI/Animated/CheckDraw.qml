import QtQuick
import QtQuick.Shapes
import KestrinUI

// The family's mark for work that is done: an accent disc that springs from 0.6 to full size while
// a check draws itself across it (0.35 s, ease-out). It plays once, just after it is made; with
// reduced motion it only fades in. An appearance change recolours it without playing again. Off
// screen it is the finished disc with a bold check at half its size.
Item {
    id: root

    property real size: 40
    // The disc at full size and opacity with the check drawn to its end.
    readonly property bool showsFinalState: disc.opacity === 1 && disc.scale === 1 && check.strokeEnd === 1
                                            && root.opacity === 1

    readonly property var shape: CheckGeometry.shape(width, height)

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    function play() {
        const reduced = root.Environment.reduceMotion
        disc.opacity = 1
        disc.scale = 1
        check.strokeEnd = 1
        if (reduced) {
            const fade = Motion.spring("springy", true) || Motion.quick
            fadeAnimation.duration = fade.duration
            fadeAnimation.easing = fade.easing
            fadeAnimation.start()
        } else {
            grow.start()
        }
    }

    AccentGradient {
        id: disc
        x: root.shape.disc.x
        y: root.shape.disc.y
        width: root.shape.disc.width
        height: root.shape.disc.height
        radius: width / 2
        opacity: root.Environment.offscreen ? 1 : 0

        Shape {
            id: stroke
            anchors.fill: parent
            visible: !root.Environment.offscreen
            antialiasing: true

            ShapePath {
                id: check
                // Drawn part of the stroke, 0 to 1: one dash as long as the path, shifted along it.
                property real strokeEnd: 0
                readonly property real dash: root.shape.length / Math.max(root.shape.lineWidth, 0.001)

                strokeColor: Ink.onAccent
                strokeWidth: root.shape.lineWidth
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                joinStyle: ShapePath.RoundJoin
                strokeStyle: ShapePath.DashLine
                dashPattern: [dash, dash + 1]
                dashOffset: (1 - strokeEnd) * dash
                startX: root.shape.start.x
                startY: root.shape.start.y
                PathLine { x: root.shape.corner.x; y: root.shape.corner.y }
                PathLine { x: root.shape.end.x; y: root.shape.end.y }
            }
        }
        SymbolImage {
            anchors.centerIn: parent
            visible: root.Environment.offscreen
            name: "checkmark"
            size: root.size / 2
            strokeWidth: 2.6
            color: Ink.onAccent
        }
    }

    ParallelAnimation {
        id: grow
        NumberAnimation {
            target: disc
            property: "scale"
            from: 0.6
            to: 1
            duration: Motion.springy.duration
            easing: Motion.springy.easing
        }
        NumberAnimation {
            target: check
            property: "strokeEnd"
            from: 0
            to: 1
            duration: 350
            easing: Motion.easeOut
        }
    }
    NumberAnimation {
        id: fadeAnimation
        target: disc
        property: "opacity"
        from: 0
        to: 1
    }

    Component.onCompleted: if (!root.Environment.offscreen) Qt.callLater(root.play)
}
