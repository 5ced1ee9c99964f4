import QtQuick
import QtQuick.Controls
import KestrinUI

// The report for support before it leaves: the whole text, selectable, with Copy, Cancel (Escape)
// and Open in Mail (Return). `compose(text)` hands it to the mail program; every way out ends in
// `dismissed()`.
Item {
    id: root

    property string text
    // Hands the report to the desktop's mail program.
    property var compose: function(text) {}
    readonly property bool copied: flag.copied
    // The narrowest the sheet lays out without its buttons overlapping: Copy, room between, and
    // Cancel and Open in Mail, inside the margins.
    readonly property real minimumWidth: 40 + copyButton.implicitWidth + Space.m + actions.implicitWidth

    signal dismissed

    implicitWidth: 520
    implicitHeight: column.implicitHeight + 40
    focus: true

    function cancel() { root.dismissed() }
    function openInMail() {
        root.compose(root.text)
        root.dismissed()
    }
    function copy() {
        root.Environment.macCalls.copyText(root.text)
        flag.press()
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape) {
            root.cancel()
            event.accepted = true
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            root.openInMail()
            event.accepted = true
        }
    }

    CopiedFlag { id: flag }

    Column {
        id: column
        x: 20
        y: 20
        width: root.width - 40
        spacing: 10

        Text {
            text: Copy.text("diagnostics.title")
            textFormat: Text.PlainText
            font: Fonts.semibold15
            color: Ink.primary
            Accessible.role: Accessible.Heading
        }
        Text {
            width: parent.width
            text: Copy.text("diagnostics.lead")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fonts.regular13
            color: Ink.secondary
        }
        Rectangle {
            width: parent.width
            height: 300
            radius: 6
            color: Surface.card
            border.width: 1
            border.color: Surface.hairline

            ScrollView {
                anchors.fill: parent
                anchors.margins: 1
                clip: true
                ScrollBar.vertical.policy: ScrollBar.AsNeeded

                SelectableText {
                    objectName: "report"
                    width: root.width - 42
                    padding: 10
                    text: root.text
                    wrapMode: TextEdit.Wrap
                    font: Fonts.monospaced11
                    color: Ink.primary
                }
            }
        }
        Item {
            width: parent.width
            implicitHeight: copyButton.implicitHeight

            PillButton {
                id: copyButton
                objectName: "copy"
                contentItem: Row {
                    spacing: Space.xs
                    SymbolImage {
                        objectName: "copySymbol"
                        anchors.verticalCenter: parent.verticalCenter
                        name: root.copied ? "checkmark" : "doc.on.doc"
                        color: Ink.primary
                        size: 13
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: Copy.text("diagnostics.copy")
                        textFormat: Text.PlainText
                        font: Fonts.semibold12
                        color: Ink.primary
                    }
                }
                text: Copy.text("diagnostics.copy")
                onClicked: root.copy()
            }
            Row {
                id: actions
                anchors.right: parent.right
                spacing: Space.s
                PillButton {
                    objectName: "cancel"
                    text: Copy.text("diagnostics.cancel")
                    onClicked: root.cancel()
                }
                PillButton {
                    objectName: "openInMail"
                    prominent: true
                    text: Copy.text("diagnostics.openInMail")
                    onClicked: root.openInMail()
                }
            }
        }
    }
}
