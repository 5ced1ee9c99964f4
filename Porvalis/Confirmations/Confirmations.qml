import QtQuick
import QtQuick.Templates as T
import KestrinUI
import Porvalis

// The model's pending confirmation as a modal dialog over the window: title, message and its own
// row of buttons. Any button or Escape closes it and ends the confirmation; a click outside does
// nothing. A new confirmation replaces what it shows. Titles and messages hold catalog names:
// plain text.
Item {
    id: root

    required property PorvalisModel model

    anchors.fill: parent

    ConfirmationCalls {
        id: calls
        model: root.model
    }

    T.Dialog {
        id: dialog
        objectName: "confirmDialog"
        parent: T.Overlay.overlay
        anchors.centerIn: parent
        modal: true
        closePolicy: T.Popup.CloseOnEscape
        visible: calls.shown
        padding: 20
        width: 360
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        // Closed by Escape (or by the confirmation going away): nothing starts.
        onClosed: calls.dismiss()

        T.Overlay.modal: Rectangle { color: Surface.scrim }
        background: Rectangle {
            radius: Radius.m
            color: Surface.windowTop
            border.width: 1
            border.color: Surface.cardStroke
        }

        contentItem: Column {
            spacing: Space.l
            Column {
                width: parent.width
                spacing: 6
                Text {
                    objectName: "title"
                    width: parent.width
                    text: calls.title
                    textFormat: Text.PlainText
                    font: Fonts.semibold15
                    color: Ink.primary
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    objectName: "message"
                    width: parent.width
                    text: calls.message
                    textFormat: Text.PlainText
                    font: Fonts.regular13
                    color: Ink.secondary
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                }
            }
            Column {
                objectName: "buttons"
                width: parent.width
                spacing: Space.s
                Repeater {
                    model: calls.buttons
                    PillButton {
                        id: button
                        objectName: "button" + index
                        width: parent.width
                        text: modelData.label
                        prominent: index === 0 && modelData.role === ""
                        onClicked: calls.choose(index)
                        // The destructive choice is drawn in the danger colour.
                        contentItem: Text {
                            text: button.text
                            textFormat: Text.PlainText
                            font: button.font
                            color: modelData.role === "destructive" ? Ink.danger
                                                                    : (button.prominent ? Ink.onAccent : Ink.primary)
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }
    }
}
