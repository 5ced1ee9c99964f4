import QtQuick
import KestrinUI

// The shortcut field not set, set, set with a long shortcut (shrunk), clashing, showing the
// recording texts while idle, and recording for real (accent fill and border) in two accents.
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
