import QtQuick
import KestrinUI
import Porvalis

// The detail page's facts side by side on a glass card, hairlines between them; a value shrinks
// towards 0.85 of its size to stay on one line, then wraps.
GlassCard {
    id: root

    required property DetailSource source

    height: facts.height + 2 * Space.l
    radius: Radius.m
    Row {
        id: facts
        y: Space.l
        width: parent.width
        Repeater {
            model: root.source.facts
            delegate: Row {
                id: fact
                required property var modelData
                required property int index
                width: facts.width / Math.max(root.source.facts.length, 1)
                Rectangle {
                    visible: fact.index > 0
                    y: 2
                    width: 1
                    height: facts.height - 4
                    color: Surface.hairline
                }
                Column {
                    objectName: "fact"
                    width: parent.width - (fact.index > 0 ? 1 : 0)
                    leftPadding: Space.l
                    rightPadding: Space.l
                    spacing: Space.xs
                    Accessible.role: Accessible.StaticText
                    Accessible.name: fact.modelData.label + ", " + fact.modelData.value
                    SectionLabel {
                        text: fact.modelData.label
                        Accessible.ignored: true
                    }
                    TextMetrics {
                        id: oneLine
                        font: Fonts.roundedSemibold15
                        text: fact.modelData.value
                    }
                    Text {
                        objectName: "factValue"
                        readonly property real full: Fonts.roundedSemibold15.pixelSize
                        width: parent.width - parent.leftPadding - parent.rightPadding
                        text: fact.modelData.value
                        textFormat: Text.PlainText
                        font.family: Fonts.roundedSemibold15.family
                        font.weight: Fonts.roundedSemibold15.weight
                        font.pixelSize: root.source.factPixelSize(full, oneLine.advanceWidth, width)
                        color: Ink.primary
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        Accessible.ignored: true
                    }
                }
            }
        }
    }
}
