import QtQuick
import KestrinUI

// The heads-up backdrop's blur: the desktop's blur behind the window where the window manager
// offers it (see `WindowBlur`), else nothing, so what lies on top draws its own colours. Off
// screen it asks for nothing and `available` is false.
Item {
    id: root

    readonly property bool available: blur.item ? blur.item.available : false

    Accessible.ignored: true

    Loader {
        id: blur
        objectName: "blur"
        active: !root.Environment.offscreen
        sourceComponent: WindowBlur { wanted: true }
    }
}
