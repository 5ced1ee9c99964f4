import QtQuick
import KestrinUI

// A property change played with a `Motion` preset, `{duration, easing}`. A null preset (reduced
// motion has no substitute) or an item drawn `offscreen` changes the value at once; a caller with
// a condition of its own sets `enabled`.
Behavior {
    id: root

    property var timing: null
    property bool offscreen: false

    enabled: !!root.timing && !root.offscreen

    NumberAnimation {
        duration: root.timing ? root.timing.duration : 0
        easing: root.timing ? root.timing.easing : Motion.brief.easing
    }
}
