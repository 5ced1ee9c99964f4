import QtQuick
import KestrinUI

// Paragraphs of plain text, one line break between them, at most 448 wide. With a `lineLimit`
// the text stops at that many lines, and "More" shows only when the limit really cut it.
Column {
    id: root

    property var paragraphs: []
    property int lineLimit: 0          // 0: no limit
    property string more
    property var showMore: null        // run by "More"

    readonly property bool cut: root.lineLimit > 0 && body.truncated

    spacing: Space.xs
    Accessible.role: Accessible.StaticText
    Accessible.name: body.text

    FontMetrics {
        id: metrics
        font: Fonts.regular13
    }

    Text {
        id: body
        objectName: "notesText"
        width: Math.min(root.width > 0 ? root.width : 448, 448)
        text: root.paragraphs.join("\n")
        textFormat: Text.PlainText
        font: Fonts.regular13
        color: Ink.primary
        wrapMode: Text.Wrap
        lineHeightMode: Text.FixedHeight
        lineHeight: metrics.lineSpacing + 2
        maximumLineCount: root.lineLimit > 0 ? root.lineLimit : undefined
        elide: Text.ElideNone
        Accessible.ignored: true
    }

    TextButton {
        objectName: "notesMore"
        visible: root.cut
        text: root.more
        onClicked: if (root.showMore) root.showMore()
    }
}
