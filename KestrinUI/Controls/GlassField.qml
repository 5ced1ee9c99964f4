import QtQuick
import QtQuick.Templates as T
import KestrinUI

// The kit's single-line entry: a lightly filled rounded box with an optional leading symbol, the
// text (plain, secure or monospaced) and, while there is text, a clear button. The border lights
// with the accent while the field has focus, without animating. `outsideFocus`, when set (true or
// false), drives the field's focus from outside and follows it back; left undefined the field keeps
// its own. Return emits `submit`.
FocusScope {
    id: root

    enum Kind { Plain, Secure, Monospaced }

    property string prompt
    property alias text: input.text
    property string symbol
    property int kind: GlassField.Plain
    property var outsideFocus: undefined
    // The accessible name; the prompt when empty.
    property string label

    readonly property bool lit: outsideFocus === undefined ? input.activeFocus : outsideFocus === true

    signal submit()

    implicitWidth: 200
    implicitHeight: Math.max(28, row.implicitHeight)

    onOutsideFocusChanged: {
        if (outsideFocus === true && !input.activeFocus) input.forceActiveFocus()
        else if (outsideFocus === false && input.activeFocus) input.focus = false
    }

    Rectangle {
        anchors.fill: parent
        radius: Radius.s
        color: Surface.fill
    }

    Row {
        id: row
        x: 10
        width: parent.width - 20
        height: parent.height
        spacing: Space.s

        SymbolImage {
            id: symbolImage
            anchors.verticalCenter: parent.verticalCenter
            visible: root.symbol !== ""
            name: root.symbol
            size: 13
            color: Ink.tertiary
        }

        T.TextField {
            id: input
            objectName: "input"
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - (symbolImage.visible ? symbolImage.width + row.spacing : 0)
                   - (clear.visible ? clear.width + row.spacing : 0)
            focus: true
            height: row.height
            padding: 0
            font: root.kind === GlassField.Monospaced ? Fonts.monospaced13 : Fonts.regular13
            color: Ink.primary
            selectionColor: root.Environment.accentTop
            selectedTextColor: Ink.onAccent
            placeholderText: root.prompt
            placeholderTextColor: Ink.tertiary
            echoMode: root.kind === GlassField.Secure ? TextInput.Password : TextInput.Normal
            verticalAlignment: TextInput.AlignVCenter
            Accessible.name: root.label !== "" ? root.label : root.prompt
            onAccepted: root.submit()
            onActiveFocusChanged: {
                if (root.outsideFocus !== undefined && root.outsideFocus !== activeFocus) root.outsideFocus = activeFocus
            }

            Text {
                anchors.fill: parent
                visible: input.text === "" && input.preeditText === ""
                text: input.placeholderText
                textFormat: Text.PlainText
                font: input.font
                color: input.placeholderTextColor
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }

        T.AbstractButton {
            id: clear
            objectName: "clear"
            anchors.verticalCenter: parent.verticalCenter
            visible: input.text !== ""
            focusPolicy: Qt.NoFocus
            hoverEnabled: false
            implicitWidth: 16
            implicitHeight: 16
            Accessible.role: Accessible.Button
            Accessible.name: Copy.text("shortcut.clear")
            onClicked: input.clear()

            contentItem: Item {
                SymbolImage {
                    anchors.centerIn: parent
                    name: "xmark.circle.fill"
                    size: 12
                    color: Ink.tertiary
                }
            }
        }
    }

    Rectangle {
        objectName: "border"
        anchors.fill: parent
        radius: Radius.s
        color: "transparent"
        border.width: root.lit ? 1.5 : 1
        border.color: root.lit ? Surface.tint(root.Environment.accentTop, 0.8) : Surface.fillEdge
    }
}
