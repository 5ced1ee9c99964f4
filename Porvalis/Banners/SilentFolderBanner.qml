import QtQuick
import QtQuick.Layouts
import KestrinUI
import Porvalis

// A folder the hub looks in for other copies (Downloads, Desktop) that does not answer, said once
// for all the apps: nothing to press, it goes when the folder answers a rescan. The path breaks only
// between its names.
BannerFrame {
    id: root

    property string title
    property string detail

    RowLayout {
        width: parent.width
        spacing: Space.m

        SymbolImage {
            name: "exclamationmark.triangle.fill"
            size: 16
            color: Ink.primary
            Accessible.ignored: true
        }
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Text {
                objectName: "title"
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                font: Fonts.semibold13
                color: Ink.primary
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "detail"
                Layout.fillWidth: true
                text: UnbrokenPaths.shown(root.detail, font, width)
                textFormat: Text.PlainText
                font: Fonts.regular11p5
                color: Ink.secondary
                wrapMode: Text.Wrap
            }
        }
    }
}
