import QtQuick
import KestrinUI

// A settings row's texts: the title, then the detail when there is one, both wrapping, read by
// assistive technologies as one element.
Column {
    id: root

    property string title
    property string detail

    spacing: 2
    Accessible.role: Accessible.StaticText
    Accessible.name: [title, detail].filter(t => t.length > 0).join(", ")

    Text {
        objectName: "title"
        visible: root.title.length > 0
        width: root.width
        text: root.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fonts.semibold13
        color: Ink.primary
        Accessible.ignored: true
    }
    Text {
        objectName: "detail"
        visible: root.detail.length > 0
        width: root.width
        text: root.detail
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fonts.regular11p5
        color: Ink.secondary
        Accessible.ignored: true
    }
}
