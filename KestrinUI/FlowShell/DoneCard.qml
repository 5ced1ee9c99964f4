import QtQuick
import QtQuick.Templates as T
import KestrinUI

// A finished run's result: a drawn check, the number rolling up to `value` (written by
// `text(number)`), the sentence `line`, the way back (`putBack`, a function or null), the skipped
// items ({name, reason}; `skippedAll` {count, copy} when only some are listed) with Copy onto
// `pasteboard` (an object with clearContents() and setString(text), such as `Pasteboard {}`), and
// the next button (`next`: {title, run}), which Return and Escape press too. The number rolls up
// each time the card comes on screen, never for a later change of `value`.
Item {
    id: root

    property real value
    property var text: number => String(Math.round(number))
    property string line
    property var skipped: []
    property var skippedAll
    property var pasteboard: null
    property var putBack: null
    property var next: ({title: "", run: null})
    // The number on display: set to `value` as the card comes on screen.
    property real shown: 0

    readonly property alias number: number
    readonly property alias skippedBox: skippedBox

    function copySkipped() {
        pasteboard.clearContents()
        pasteboard.setString(DoneCardRules.copyText(root.skipped, root.skippedAll))
    }
    function runNext() {
        if (typeof root.next.run === "function") root.next.run()
    }
    function cameOnScreen() {
        root.shown = root.value
    }

    implicitWidth: 440
    implicitHeight: stack.implicitHeight + 48
    onVisibleChanged: if (visible) cameOnScreen()
    Component.onCompleted: if (visible) cameOnScreen()

    Column {
        id: stack
        y: 24
        width: Math.min(root.width, 440) - 48
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: Space.s

        Item {
            width: 44
            height: 48
            anchors.horizontalCenter: parent.horizontalCenter
            CheckDraw { size: 44 }
        }
        RollingNumber {
            id: number
            anchors.horizontalCenter: parent.horizontalCenter
            value: root.shown
            text: root.text(root.shown)
            font: Fonts.roundedBold42
            color: Ink.primary
        }
        Text {
            width: parent.width
            text: root.line
            textFormat: Text.PlainText
            font: Fonts.regular13
            color: Ink.secondary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        WayBack {
            anchors.horizontalCenter: parent.horizontalCenter
            run: root.putBack
        }
        Item {
            id: skippedBox
            visible: root.skipped.length > 0
            width: parent.width
            height: visible ? 8 + card.height : 0

            GlassCard {
                id: card
                y: 8
                width: parent.width
                height: list.implicitHeight + 24
                radius: Radius.m

                Column {
                    id: list
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: Space.xs

                    Item {
                        width: parent.width
                        height: Math.max(header.implicitHeight, copyButton.implicitHeight)
                        SectionLabel {
                            id: header
                            objectName: "skippedHeader"
                            anchors.verticalCenter: parent.verticalCenter
                            text: Copy.text("flow.skipped", [DoneCardRules.total(root.skipped, root.skippedAll)])
                        }
                        PillButton {
                            id: copyButton
                            objectName: "copyButton"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: Copy.text("flow.copy")
                            onClicked: root.copySkipped()
                        }
                    }
                    Repeater {
                        model: root.skipped
                        Text {
                            required property var modelData
                            width: list.width
                            text: DoneCardRules.line(modelData)
                            textFormat: Text.PlainText
                            font: Fonts.regular11p5
                            color: Ink.tertiary
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                }
            }
        }
        Item {
            width: parent.width
            height: 16 + nextButton.implicitHeight

            // The cancel twin: Escape runs `next` too; it draws nothing, takes no clicks and is
            // not read out.
            T.AbstractButton {
                anchors.fill: nextButton
                opacity: 0
                focusPolicy: Qt.NoFocus
                containmentMask: Item {}
                Accessible.ignored: true
                onClicked: root.runNext()
                Shortcut {
                    sequence: "Escape"
                    onActivated: root.runNext()
                }
            }
            PillButton {
                id: nextButton
                objectName: "nextButton"
                y: 16
                anchors.horizontalCenter: parent.horizontalCenter
                prominent: true
                large: true
                text: root.next.title
                onClicked: root.runNext()
                Shortcut {
                    sequences: ["Return", "Enter"]
                    onActivated: root.runNext()
                }
            }
        }
    }
}
