import QtQuick
import QtQuick.Controls
import KestrinUI

// The family's shortcut field: a capsule showing the shortcut (or "Not set"); a click records the
// next accepted key press, Escape cancels, Delete clears. The caller owns the value: it passes it
// in as `shortcut` ({keyCode, modifiers} or null) and takes every change from `change`.
// Assistive technologies see one element (`ShortcutFieldItem`): the title, the shortcut or what the
// field is doing as its value, the help as its hint; pressing it toggles recording, and while a
// shortcut is set and the field is idle a second action clears it.
ShortcutFieldItem {
    id: root

    property var shortcut: null
    property bool clashes: false
    property bool allowAny: false
    signal change(var shortcut)

    readonly property bool recording: controller.recording
    readonly property bool hovered: hover.containsMouse
    readonly property bool showsRecordingText: recording || root.Environment.showsShortcutRecording
    readonly property bool isSet: shortcut !== null && shortcut !== undefined
    readonly property bool clearShown: isSet && !recording && hovered
    readonly property string labelText: controller.labelText(shortcut, showsRecordingText, controller.refused)
    readonly property string accessibleValue: controller.accessibleValue(shortcut, showsRecordingText)
    readonly property var anim: Motion.snappyFor(root.Environment.reduceMotion)
    readonly property bool animates: !root.Environment.offscreen

    implicitWidth: 128
    implicitHeight: 26

    RecorderController {
        id: controller
        objectName: "recorder"
        field: root
        allowAny: root.allowAny
        onChange: value => root.change(value)
    }

    Rectangle {
        id: capsule
        objectName: "capsule"
        anchors.fill: parent
        radius: height / 2
        color: root.recording ? Qt.alpha(root.Environment.accentTop, 0.16) : Surface.fill
        border.width: root.recording || root.clashes ? 1.5 : 1
        border.color: root.recording ? Qt.alpha(root.Environment.accentTop, 0.9)
                                     : root.clashes ? Qt.alpha(Ink.danger, 0.7) : Surface.fillEdge

        Behavior on color {
            enabled: root.animates
            ColorAnimation { duration: root.anim.duration; easing: root.anim.easing }
        }
        Behavior on border.color {
            enabled: root.animates
            ColorAnimation { duration: root.anim.duration; easing: root.anim.easing }
        }
    }

    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        onClicked: controller.toggle()
    }

    Text {
        id: label
        objectName: "label"
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.right: root.clearShown ? clear.left : parent.right
        anchors.rightMargin: root.clearShown ? 4 : 10
        anchors.verticalCenter: parent.verticalCenter
        height: parent.height
        text: root.labelText
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        maximumLineCount: 1
        elide: Text.ElideRight
        fontSizeMode: Text.HorizontalFit
        font.family: Fonts.medium12.family
        font.pixelSize: root.showsRecordingText || !root.isSet ? 12 : 13
        font.weight: root.showsRecordingText ? Font.DemiBold : root.isSet ? Font.DemiBold : Font.Medium
        font.letterSpacing: root.showsRecordingText || !root.isSet ? 0 : 1.2
        // Shrinks to 0.8 of its size before it elides.
        minimumPixelSize: Math.floor(font.pixelSize * 0.8)
        color: root.showsRecordingText ? root.Environment.accentInk
                                       : !root.isSet ? Ink.tertiary : root.clashes ? Ink.danger : Ink.primary
    }

    Item {
        id: clear
        objectName: "clear"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 12
        height: 12
        // Seen and clickable only under the pointer.
        visible: root.isSet && !root.recording
        opacity: root.clearShown ? 1 : 0

        SymbolImage {
            anchors.fill: parent
            name: "xmark.circle.fill"
            size: 12
            color: Ink.tertiary
        }
        MouseArea {
            anchors.fill: parent
            anchors.margins: -3
            enabled: root.clearShown
            onClicked: root.change(null)
        }
        ToolTip.visible: root.clearShown && clearHover.hovered
        ToolTip.text: Copy.text("shortcut.clear")
        ToolTip.delay: 600
        HoverHandler { id: clearHover }
    }

    ToolTip.visible: hover.containsMouse && !clearHover.hovered
    ToolTip.text: Copy.text("shortcut.help")
    ToolTip.delay: 800

    value: root.accessibleValue
    hint: Copy.text("shortcut.help")
    clearName: Copy.text("shortcut.clear")
    clearable: root.isSet && !root.recording
    onPressed: controller.toggle()
    onCleared: root.change(null)
    // Makes the field count in Qt Quick's accessibility tree, which then asks it for its own.
    Accessible.role: Accessible.Button

    // Stops recording before the field goes.
    Component.onDestruction: if (controller.recording) controller.stopRecording()
}
