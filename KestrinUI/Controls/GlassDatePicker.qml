import QtQuick
import KestrinUI

// A compact date field (and hour and minute with `time`) on a rounded glass plate: year, month
// and day in the locale's order, each a segment that the arrows step (Up, Down) or move between
// (Left, Right, Tab stays with the window) and digits type into. `selection` is the caller's date;
// an edit writes it, and a date equal to the one shown leaves the field alone. `earliest`
// (undefined for none) is the first date it accepts. `title` names it for assistive technologies.
FocusScope {
    id: root

    property string title
    property date selection
    property var earliest: undefined
    property bool time: false

    property int segment: 0

    implicitWidth: segments.implicitWidth + 16
    implicitHeight: Math.max(28, segments.implicitHeight + 8)
    activeFocusOnTab: true
    Accessible.role: Accessible.EditableText
    Accessible.name: root.title
    Accessible.description: dates.text

    DateFieldModel {
        id: dates
        objectName: "model"
        time: root.time
        earliest: root.earliest
        onPicked: (date) => root.selection = date
    }
    onSelectionChanged: dates.setSelection(root.selection)
    Component.onCompleted: dates.setSelection(root.selection)
    onActiveFocusChanged: dates.endTyping()

    Keys.onPressed: (event) => {
        const last = dates.segments.length - 1
        if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
            dates.step(root.segment, event.key === Qt.Key_Up ? 1 : -1)
        } else if (event.key === Qt.Key_Left || event.key === Qt.Key_Right) {
            root.segment = Math.max(0, Math.min(last, root.segment + (event.key === Qt.Key_Left ? -1 : 1)))
            dates.endTyping()
        } else if (event.key >= Qt.Key_0 && event.key <= Qt.Key_9) {
            dates.typeDigit(root.segment, event.key - Qt.Key_0)
        } else {
            return
        }
        event.accepted = true
    }

    Rectangle {
        anchors.fill: parent
        radius: Radius.s
        color: Surface.fill
        border.width: 1
        border.color: Surface.fillEdge
    }

    Row {
        id: segments
        x: 8
        anchors.verticalCenter: parent.verticalCenter

        Repeater {
            // A count, so that the segments are kept (not made anew) while their texts change.
            model: dates.segments.length
            Row {
                id: segmentRow
                required property int index
                readonly property var modelData: dates.segments[index]

                Text {
                    objectName: "segment" + segmentRow.index
                    readonly property bool current: root.activeFocus && root.segment === segmentRow.index
                    text: segmentRow.modelData.text
                    textFormat: Text.PlainText
                    font: Fonts.regular13
                    color: current ? Ink.onAccent : Ink.primary
                    Accessible.ignored: true

                    Rectangle {
                        z: -1
                        anchors.fill: parent
                        anchors.margins: -1
                        radius: 3
                        visible: parent.current
                        color: root.Environment.accentTop
                    }
                    TapHandler {
                        onTapped: {
                            root.segment = segmentRow.index
                            root.forceActiveFocus()
                            dates.endTyping()
                        }
                    }
                }
                Text {
                    text: segmentRow.modelData.separator
                    textFormat: Text.PlainText
                    font: Fonts.regular13
                    color: Ink.secondary
                    Accessible.ignored: true
                }
            }
        }
    }
}
