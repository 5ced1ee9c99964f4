import QtQuick
import QtQuick.Templates as T
import KestrinUI

// A segmented picker: one chip per option in a glass capsule, the chosen one under a lit capsule
// that slides from chip to chip. Every chip is as wide as its label in the bold weight, so the row
// never changes width when the choice moves. A selection that is not among the options lights
// nothing. `title` is for assistive technologies only.
Item {
    id: root

    property string title
    property var options: []
    property var selection
    // The text shown for an option.
    property var label: function(option) { return String(option) }

    readonly property int selectedIndex: MenuChipItems.indexOf(options, selection)
    readonly property var anim: Motion.snappyFor(root.Environment.reduceMotion)
    readonly property Item litChip: selectedIndex >= 0 && chips.count > selectedIndex ? chips.itemAt(selectedIndex) : null

    implicitWidth: row.implicitWidth + 4
    implicitHeight: row.implicitHeight + 4
    Accessible.role: Accessible.PageTabList
    Accessible.name: title

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Surface.fill
        border.width: 1
        border.color: Surface.fillEdge
    }

    Item {
        id: lit
        objectName: "lit"
        visible: root.litChip !== null
        x: row.x + (root.litChip ? root.litChip.x : 0)
        y: row.y
        width: root.litChip ? root.litChip.width : 0
        height: row.height

        MotionBehavior on x { timing: root.anim; offscreen: root.Environment.offscreen }
        MotionBehavior on width { timing: root.anim; offscreen: root.Environment.offscreen }

        RoundedShadow {
            corner: height / 2
            level: Shadow.ChipGlow
        }
        AccentGradient {
            id: capsule
            anchors.fill: parent
            radius: height / 2
            border.width: 1
            border.color: Surface.rimOnAccent
        }
    }

    Row {
        id: row
        x: 2
        y: 2
        spacing: 2

        Repeater {
            id: chips
            model: root.options

            T.AbstractButton {
                id: chip
                objectName: "chip" + index
                readonly property bool selected: index === root.selectedIndex

                hoverEnabled: false
                focusPolicy: Qt.TabFocus
                leftPadding: 10
                rightPadding: 10
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                implicitHeight: Math.max(24, implicitContentHeight)
                text: root.label(modelData)
                containmentMask: CapsuleMask { item: chip }
                Accessible.role: Accessible.PageTab
                Accessible.name: text
                Accessible.selected: selected
                onClicked: root.selection = modelData

                FocusRing {
                    corner: chip.height / 2
                }

                contentItem: Item {
                    implicitWidth: widest.implicitWidth
                    implicitHeight: widest.implicitHeight
                    // Keeps the chip as wide as its bold label.
                    Text {
                        id: widest
                        anchors.centerIn: parent
                        opacity: 0
                        text: chip.text
                        textFormat: Text.PlainText
                        font: Fonts.semibold12
                        maximumLineCount: 1
                        Accessible.ignored: true
                    }
                    Text {
                        anchors.centerIn: parent
                        text: chip.text
                        textFormat: Text.PlainText
                        font: chip.selected ? Fonts.semibold12 : Fonts.medium12
                        color: chip.selected ? Ink.onAccent : Ink.secondary
                        maximumLineCount: 1
                        Accessible.ignored: true
                    }
                }
            }
        }
    }
}
