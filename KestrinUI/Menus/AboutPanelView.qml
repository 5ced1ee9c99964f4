import QtQuick
import KestrinUI

// The standard about panel's content: the application's icon, its name, its version and build,
// its release day when it has one, as the About tab shows it, and the maker's copyright, centred,
// all from `facts` (an AboutModel).
Item {
    id: root

    required property AboutModel facts

    implicitWidth: 280
    implicitHeight: column.implicitHeight + 2 * Space.xl

    Backdrop { anchors.fill: parent }

    Column {
        id: column
        anchors.centerIn: parent
        width: parent.width - 2 * Space.xl
        spacing: Space.s

        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            Accessible.ignored: true
        }
        Text {
            objectName: "name"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.facts.productName
            textFormat: Text.PlainText
            font: Fonts.semibold15
            color: Ink.primary
            Accessible.role: Accessible.Heading
        }
        Text {
            objectName: "version"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.facts.versionLine
            textFormat: Text.PlainText
            font: Fonts.regular12
            color: Ink.secondary
        }
        Text {
            objectName: "release"
            width: parent.width
            visible: text.length > 0
            horizontalAlignment: Text.AlignHCenter
            text: root.facts.releaseLine
            textFormat: Text.PlainText
            font: Fonts.regular12
            color: Ink.secondary
        }
        Text {
            objectName: "copyright"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.facts.copyright
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fonts.regular10
            color: Ink.tertiary
        }
    }
}
