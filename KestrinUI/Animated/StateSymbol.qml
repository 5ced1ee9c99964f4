import QtQuick
import KestrinUI

// A small round badge for one of six states: a count, waiting, working (a turning dashed ring),
// done (the accent disc with a check, drawn on screen when the badge turns done), needing action,
// or off. Face changes fade in quickly; with reduced motion nothing turns or draws itself.
Item {
    id: root

    property stateFace face: StateFace.waiting()
    property real size: 24
    // How long the working ring turns before it stops.
    property real turnsFor: 10

    readonly property real line: StateSymbolMetrics.lineWidth(size)
    readonly property var change: Motion.timing("quick", root.Environment.reduceMotion)

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    DrawDoneRule {
        id: rule
        face: root.face
        offscreen: root.Environment.offscreen
    }

    component Ring: Rectangle {
        property color ink
        width: root.size
        height: root.size
        radius: root.size / 2
        color: "transparent"
        border.width: root.line
        border.color: ink
    }

    Component {
        id: found
        Rectangle {
            width: root.size
            height: root.size
            radius: root.size / 2
            color: Ink.primary
            Text {
                anchors.centerIn: parent
                text: String(root.face.count)
                textFormat: Text.PlainText
                color: Surface.windowBottom
                font.family: Fonts.roundedBold24.family
                font.weight: Font.Bold
                font.pixelSize: Math.max(1, Math.round(StateSymbolMetrics.digitSize(root.face.count, root.size)))
            }
        }
    }
    Component {
        id: waiting
        Ring { ink: Ink.tertiary }
    }
    Component {
        id: working
        TurningRing {
            width: root.size
            height: root.size
            color: root.Environment.accentInk
            line: root.line
            turnsFor: root.turnsFor
        }
    }
    Component {
        id: drawnDone
        CheckDraw { size: root.size }
    }
    Component {
        id: stillDone
        AccentGradient {
            width: root.size
            height: root.size
            radius: root.size / 2
            SymbolImage {
                anchors.centerIn: parent
                name: "checkmark"
                size: 0.46 * root.size
                strokeWidth: 2.6
                color: Ink.onAccent
            }
        }
    }
    Component {
        id: needsAction
        Ring {
            ink: Ink.danger
            SymbolImage {
                anchors.centerIn: parent
                name: "key.fill"
                size: 0.44 * root.size
                color: Ink.danger
            }
        }
    }
    Component {
        id: off
        Ring {
            ink: Ink.tertiary
            Rectangle {
                anchors.centerIn: parent
                width: 0.42 * root.size
                height: root.line
                radius: root.line / 2
                color: Ink.tertiary
            }
        }
    }

    Loader {
        id: picture
        property bool shown: false
        anchors.centerIn: parent
        sourceComponent: {
            switch (root.face.name) {
            case "found": return found
            case "working": return working
            case "done": return rule.drawDone && !root.Environment.offscreen ? drawnDone : stillDone
            case "needsAction": return needsAction
            case "off": return off
            default: return waiting
            }
        }
        onLoaded: {
            if (shown && root.change !== null && !root.Environment.offscreen) {
                fade.duration = root.change.duration
                fade.easing = root.change.easing
                fade.start()
            }
            shown = true
        }
        NumberAnimation {
            id: fade
            target: picture.item
            property: "opacity"
            from: 0
            to: 1
        }
    }
}
