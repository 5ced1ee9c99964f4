import QtQuick
import QtQuick.Layouts
import KestrinUI

// What a window shows while it works: the sentence on one line over a progress bar, then an
// optional extra button and an optional Stop. `value` (0 to 1) fills the bar; without it dashes flow
// from leading to trailing in a capsule that assistive tools do not see. `label` titles the bar for
// them, else the sentence. `stop` is a function, `also` is {title, run}; no button has a shortcut.
Item {
    id: root

    property string sentence
    property var value: null
    property var stop: null
    property var also: null
    property var label: null

    readonly property bool determinate: value !== null && value !== undefined

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(36, row.implicitHeight)

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: Space.m

        Column {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: Space.xs

            Text {
                objectName: "sentence"
                width: parent.width
                text: root.sentence
                textFormat: Text.PlainText
                font: Fonts.regular13
                color: Ink.primary
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            GlassProgress {
                objectName: "progress"
                visible: root.determinate
                width: parent.width
                barHeight: 6
                value: root.determinate ? root.value : 0
                title: root.label !== null && root.label !== undefined ? root.label : root.sentence
            }
            Rectangle {
                objectName: "dashes"
                visible: !root.determinate
                width: parent.width
                height: 6
                radius: 3
                color: Surface.fill
                Accessible.ignored: true
                CapsuleClip {
                    anchors.fill: parent
                    FlowDashes {
                        anchors.fill: parent
                        visible: parent.visible
                        from: Qt.point(0, 0.5)
                        to: Qt.point(1, 0.5)
                        color: root.Environment.accentTop
                        cyclesPerSecond: 0.8
                        lineWidth: 3
                    }
                }
            }
        }
        PillButton {
            objectName: "also"
            visible: root.also !== null && root.also !== undefined
            text: visible ? root.also.title : ""
            onClicked: root.also.run()
        }
        PillButton {
            objectName: "stop"
            visible: root.stop !== null && root.stop !== undefined
            text: Copy.text("doing.stop")
            onClicked: root.stop()
        }
    }
}
