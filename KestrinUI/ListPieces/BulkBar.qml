import QtQuick
import QtQuick.Layouts
import KestrinUI

// The one-line bar that goes with a list: what is ticked (or selected) and the actions on many
// rows at once. `fields` is one of BulkBarFields' forms; `tickAllShown` and `untickAll` are
// functions (null: no such button), `actions` a list of {title, run} of which the form shows its
// share, and children go between the space and the action buttons. A line too long is cut.
Item {
    id: root

    property var fields: BulkBarFields.selected(0, 0)
    property var tickAllShown: null
    property var untickAll: null
    property var actions: []
    default property alias trailing: trailingRow.data

    readonly property bool showsTickAll: fields.tickButtons && typeof tickAllShown === "function"
    readonly property bool showsUntick: fields.tickButtons && typeof untickAll === "function"
    readonly property alias lineLabel: lineLabel
    // Everything on the bar but the line, with the least space and the gaps: the line gets the rest.
    readonly property real othersWidth: {
        let width = BulkBarFields.lineGap(showsTickAll) + 8 + 8 + 8 + trailingRow.implicitWidth
        if (showsTickAll) width += tickAll.implicitWidth + 8
        if (showsUntick) width += untick.implicitWidth + 8
        for (let i = 0; i < actionButtons.count; ++i) {
            const button = actionButtons.itemAt(i)
            if (button) width += button.implicitWidth + 8
        }
        return width
    }

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(28, row.implicitHeight)

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: Space.s

        PillButton {
            id: tickAll
            visible: root.showsTickAll
            text: Copy.text("tick.allShown")
            Layout.minimumWidth: implicitWidth
            onClicked: root.tickAllShown()
        }
        PillButton {
            id: untick
            visible: root.showsUntick
            enabled: root.fields.canUntick
            text: root.fields.untickTitle
            Layout.minimumWidth: implicitWidth
            onClicked: root.untickAll()
        }
        Text {
            id: lineLabel
            Layout.leftMargin: BulkBarFields.lineGap(root.showsTickAll)
            Layout.preferredWidth: Math.max(0, Math.min(implicitWidth, root.width - root.othersWidth))
            text: root.fields.line
            textFormat: Text.PlainText
            font.family: Fonts.roundedSemibold12.family
            font.pixelSize: Fonts.roundedSemibold12.pixelSize
            font.weight: Fonts.roundedSemibold12.weight
            color: Ink.secondary
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
        }
        Row {
            id: trailingRow
            spacing: Space.s
        }
        Repeater {
            id: actionButtons
            model: root.actions.slice(0, root.fields.actionsShown)
            PillButton {
                required property var modelData
                text: modelData.title
                Layout.minimumWidth: implicitWidth
                onClicked: modelData.run()
            }
        }
    }
}
