import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import KestrinUI

// The band along the bottom of a tool window that carries its one main action: the status line
// with an optional note under it, and the prominent main button. While `busy` is set the band shows
// only a busy bar, so neither the button nor its keys exist. Ctrl+Return runs the enabled action;
// Return alone does only with `returnKey`. The bar keeps no state.
//
// `busy` is an ActionBar.Busy value, {sentence, value, stop, also, label}, as the busy bar takes
// them; `note` is an ActionBar.Note value, {text, hint, run}: with `run` the note is a link in the
// accent's ink, else plain text. `run` is the main action. Texts are shown as given.
Item {
    id: root

    property string line
    property string action
    property bool actionEnabled: true
    property bool returnKey: false
    property var busy: null
    property var note: null
    property var run: null

    readonly property bool isBusy: busy !== null && busy !== undefined
    readonly property bool hasNote: note !== null && note !== undefined
    readonly property actionKeys keys: ActionKeys.of(actionEnabled, returnKey, isBusy)

    implicitWidth: content.implicitWidth + 36
    implicitHeight: Math.max(72, content.implicitHeight + 36)

    function runAction() {
        if (root.run) root.run()
    }

    Rectangle {
        anchors.fill: parent
        color: Surface.card
        opacity: 0.6
    }
    Rectangle {
        objectName: "hairline"
        width: parent.width
        height: 1
        color: Surface.hairline
    }

    RowLayout {
        id: content
        x: 18
        y: 18
        width: root.width - 36
        height: root.height - 36
        spacing: Space.m

        BusyBar {
            objectName: "busyBar"
            visible: root.isBusy
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            sentence: root.isBusy ? root.busy.sentence : ""
            value: root.isBusy && root.busy.value !== undefined ? root.busy.value : null
            stop: root.isBusy && root.busy.stop ? root.busy.stop : null
            also: root.isBusy && root.busy.also ? root.busy.also : null
            label: root.isBusy && root.busy.label !== undefined ? root.busy.label : null
        }

        Column {
            visible: !root.isBusy
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Layout.alignment: Qt.AlignVCenter
            spacing: 2

            Text {
                objectName: "line"
                width: Math.min(implicitWidth, parent.width)
                text: root.line
                textFormat: Text.PlainText
                font: Fonts.regular13
                color: Ink.secondary
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Text {
                objectName: "plainNote"
                visible: root.hasNote && !root.note.run
                width: Math.min(implicitWidth, parent.width)
                text: root.hasNote ? root.note.text : ""
                textFormat: Text.PlainText
                font: Fonts.regular11p5
                color: Ink.secondary
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            T.AbstractButton {
                id: link
                objectName: "linkNote"
                visible: root.hasNote && !!root.note.run
                width: Math.min(implicitWidth, parent.width)
                implicitWidth: implicitContentWidth
                implicitHeight: implicitContentHeight
                padding: 0
                focusPolicy: Qt.TabFocus
                text: visible ? root.note.text : ""
                Accessible.role: Accessible.Link
                Accessible.name: text
                Accessible.description: visible ? root.note.hint : ""
                onClicked: root.note.run()
                contentItem: Text {
                    text: link.text
                    textFormat: Text.PlainText
                    font: Fonts.regular11p5
                    color: root.Environment.accentInk
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                ReturnPress {
                    button: link
                }
                FocusRing {
                    corner: 2
                }
            }
        }

        Item {
            visible: !root.isBusy
            Layout.minimumWidth: 0
            Layout.preferredWidth: 12
        }

        Item {
            visible: !root.isBusy
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: mainButton.implicitWidth
            implicitHeight: mainButton.implicitHeight

            // The Ctrl+Return twin, behind the main button: no look, no clicks, nothing for
            // assistive tools; disabled with it.
            Item {
                objectName: "controlReturn"
                enabled: root.keys.controlReturn
                Accessible.ignored: true
                Shortcut {
                    sequences: ["Ctrl+Return", "Ctrl+Enter"]
                    enabled: root.keys.controlReturn
                    onActivated: root.runAction()
                }
            }
            PillButton {
                id: mainButton
                objectName: "mainButton"
                prominent: true
                large: true
                enabled: root.actionEnabled
                text: root.action
                onClicked: root.runAction()
                Shortcut {
                    sequences: ["Return", "Enter"]
                    enabled: root.keys.returnKey
                    onActivated: root.runAction()
                }
            }
        }
    }
}
