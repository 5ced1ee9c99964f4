import QtQuick
import KestrinUI

// A number whose changed digits roll to the new value (0.6 s, ease-out): up when `value` grows,
// down when it shrinks; with reduced motion they change at once. `text` is shown as given (the
// caller formats it) and is read as plain text. A change of length shows the new text at once.
Item {
    id: root

    property real value
    property string text
    property font font: Fonts.semibold13
    property color color: Ink.primary

    readonly property var roll: Motion.timing("slow", root.Environment.reduceMotion)
    property int direction: 1
    property real lastValue

    implicitWidth: row.implicitWidth
    implicitHeight: metrics.height
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Component.onCompleted: lastValue = value
    onValueChanged: {
        direction = value >= lastValue ? 1 : -1
        lastValue = value
    }

    FontMetrics {
        id: metrics
        font: root.font
    }

    Row {
        id: row
        Repeater {
            model: root.text.length
            Item {
                id: cell
                required property int index
                readonly property string glyph: root.text.charAt(index)

                width: Math.max(metrics.advanceWidth(glyph), /[0-9]/.test(glyph) ? metrics.advanceWidth("0") : 0)
                height: metrics.height
                clip: true

                onGlyphChanged: {
                    leaving.text = shown.text
                    shown.text = glyph
                    if (root.roll === null || root.Environment.offscreen) return
                    rolling.stop()
                    enter.from = root.direction * cell.height
                    leave.to = -root.direction * cell.height
                    rolling.start()
                }

                Text {
                    id: shown
                    text: cell.glyph
                    font: root.font
                    color: root.color
                    textFormat: Text.PlainText
                    Accessible.ignored: true
                }
                Text {
                    id: leaving
                    y: -cell.height
                    font: root.font
                    color: root.color
                    textFormat: Text.PlainText
                    Accessible.ignored: true
                }
                ParallelAnimation {
                    id: rolling
                    NumberAnimation { id: enter; target: shown; property: "y"; to: 0; duration: root.roll ? root.roll.duration : 0; easing: root.roll ? root.roll.easing : Motion.easeOut }
                    NumberAnimation { id: leave; target: leaving; property: "y"; from: 0; duration: root.roll ? root.roll.duration : 0; easing: root.roll ? root.roll.easing : Motion.easeOut }
                }
            }
        }
    }
}
