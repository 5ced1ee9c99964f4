import QtQuick
import KestrinUI

// The shortcut field not set, set, set with a long shortcut (shrunk), clashing, showing the
// recording texts while idle, and recording for real (accent fill and border); then as a caller
// places it: rows of a glass card, the clash explained below its field.
Column {
    spacing: Space.m

    ShortcutField { title: "Unset" }
    ShortcutField { title: "Set"; shortcut: ({keyCode: 40, modifiers: 3}) }
    ShortcutField { title: "Long"; shortcut: ({keyCode: 111, modifiers: 15}) }
    ShortcutField { title: "Clash"; shortcut: ({keyCode: 1, modifiers: 8}); clashes: true }
    ShortcutField {
        title: "Shows recording"
        shortcut: ({keyCode: 40, modifiers: 8})
        Component.onCompleted: Environment.showsShortcutRecording = true
    }
    Row {
        spacing: Space.m
        ShortcutField {
            id: recording
            title: "Recording"
            Component.onCompleted: Environment.offscreen = true
        }
        ShortcutField {
            title: "Clash, other accent"
            shortcut: ({keyCode: 123, modifiers: 9})
            clashes: true
            Environment.accent: Accent.forPair("velvik")
        }
    }

    GlassCard {
        width: 300
        height: rows.implicitHeight + 2 * Space.m
        Column {
            id: rows
            x: Space.m
            y: Space.m
            width: parent.width - 2 * Space.m
            spacing: Space.s
            Repeater {
                model: [{title: "Show the hub", shortcut: {keyCode: 4, modifiers: 3}, clashes: false},
                        {title: "Check for updates", shortcut: {keyCode: 15, modifiers: 8}, clashes: true}]
                Column {
                    required property var modelData
                    width: rows.width
                    spacing: Space.xs
                    Item {
                        width: parent.width
                        height: field.height
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.title
                            textFormat: Text.PlainText
                            font: Fonts.regular13
                            color: Ink.primary
                        }
                        ShortcutField {
                            id: field
                            anchors.right: parent.right
                            title: modelData.title
                            shortcut: modelData.shortcut
                            clashes: modelData.clashes
                        }
                    }
                    DangerIconLabel {
                        visible: modelData.clashes
                        anchors.right: parent.right
                        text: Copy.text("shortcut.system")
                        font: Fonts.regular11p5
                        textColor: Ink.secondary
                    }
                }
            }
        }
    }

    // The field starts recording only from a click; the gallery has none, so it calls the
    // field's recorder as the click would, once the field is in its window (leaving or changing
    // windows ends recording).
    readonly property var recordingWindow: recording.Window.window
    onRecordingWindowChanged: {
        if (!recordingWindow) return
        for (let i = 0; i < recording.data.length; ++i) {
            const part = recording.data[i]
            if (part.objectName === "recorder" && !part.recording) part.toggle()
        }
    }
}
