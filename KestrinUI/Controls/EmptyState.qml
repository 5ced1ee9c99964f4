import QtQuick
import QtQuick.Shapes
import KestrinUI

// What fills an area with nothing to show: a glowing accent tile with a symbol, a heading, one line
// that wraps (never cut) within 340 points and, only when `action` ({title, run}) is given, one
// pill button below. Title and line are the caller's finished texts, shown as given.
Item {
    id: root

    property string symbol
    property string title
    property string line
    property var action: null
    property bool prominent: false

    implicitWidth: column.implicitWidth + 48
    implicitHeight: column.implicitHeight + 48

    Column {
        id: column
        x: 24
        y: 24
        width: root.width - 48
        spacing: 0

        Item {
            id: badge
            objectName: "badge"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 160
            height: 96
            Accessible.ignored: true

            Shape {
                anchors.centerIn: parent
                width: 160
                height: 120
                ShapePath {
                    strokeWidth: -1
                    strokeColor: "transparent"
                    fillGradient: RadialGradient {
                        centerX: 80; centerY: 60; centerRadius: 70
                        focalX: 80; focalY: 60; focalRadius: 2
                        GradientStop {
                            position: 0
                            color: Surface.tint(root.Environment.accentTop, 0.3)
                        }
                        GradientStop { position: 1; color: "transparent" }
                    }
                    PathSvg { path: "M0 0 L160 0 L160 120 L0 120 Z" }
                }
            }
            RoundedShadow {
                anchors.fill: tile
                corner: tile.radius
                level: Shadow.Glow
            }
            AccentGradient {
                id: tile
                anchors.centerIn: parent
                width: 58
                height: 58
                radius: 16
                border.width: 1
                border.color: Surface.badgeRim
            }
            SymbolImage {
                anchors.centerIn: tile
                name: root.symbol
                size: 26
                // Semibold.
                strokeWidth: 2.4
                color: Ink.onAccent
            }
        }

        Text {
            objectName: "title"
            width: parent.width
            topPadding: 8
            text: root.title
            textFormat: Text.PlainText
            font: Fonts.semibold15
            color: Ink.primary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Text {
            objectName: "line"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 340, implicitWidth)
            topPadding: 4
            text: root.line
            textFormat: Text.PlainText
            font: Fonts.regular13
            color: Ink.secondary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        Item {
            objectName: "gap"
            visible: root.action !== null
            width: 1
            height: visible ? 16 : 0
        }

        PillButton {
            objectName: "action"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.action !== null
            text: root.action ? root.action.title : ""
            prominent: root.prominent
            onClicked: root.action.run()
        }
    }
}
