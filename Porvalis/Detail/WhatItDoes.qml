import QtQuick
import KestrinUI
import Porvalis

// "What it does": the row's points under accent bullets, in two columns when two of at least 280
// fit beside each other, else in one.
Column {
    id: root

    property var source                // the page's DetailSource

    readonly property var columns: root.source ? root.source.pointColumns(root.source.points, root.width) : []

    spacing: Space.m

    SectionLabel {
        text: HubCopy.text("detail.whatItDoes")
    }
    Row {
        objectName: "pointColumns"
        spacing: Space.xxl
        Repeater {
            model: root.columns
            delegate: Column {
                id: column
                required property var modelData
                objectName: "pointColumn"
                width: root.columns.length > 1 ? (root.width - 24) / 2 : root.width
                spacing: Space.s
                Repeater {
                    model: column.modelData
                    delegate: Item {
                        id: point
                        required property string modelData
                        width: column.width
                        height: line.implicitHeight
                        FontMetrics {
                            id: metrics
                            font: Fonts.regular13
                        }
                        // On the first line's baseline, one point up.
                        AccentGradient {
                            y: metrics.ascent - height - 1
                            width: 6
                            height: 6
                            radius: 3
                            Accessible.ignored: true
                        }
                        Text {
                            id: line
                            objectName: "point"
                            x: 14
                            width: parent.width - x
                            text: point.modelData
                            textFormat: Text.PlainText
                            font: Fonts.regular13
                            color: Ink.primary
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }
        }
    }
}
