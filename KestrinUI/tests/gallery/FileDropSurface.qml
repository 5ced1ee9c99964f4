import QtQuick
import KestrinUI

// The drop zone idle, with files hovering over it, and after a drop of which nothing could be used.
Row {
    spacing: Space.l

    Repeater {
        model: ["idle", "targeted", "refused"]

        FileDropSurface {
            required property string modelData
            width: 320
            height: 300
            symbol: "folder"
            title: "Drop apps here"
            line: "Drag apps from a folder, or choose them."
            refusal: "None of these is an app."
            action: modelData === "idle" ? {title: "Choose…", run: () => {}} : null
            drop: FileDrop {}
            Component.onCompleted: {
                drop.targeted = modelData === "targeted"
                drop.refused = modelData === "refused"
            }
        }
    }
}
