import QtQuick
import KestrinUI

// Shows one presentation per key and lets each come and go with an opacity transition: the
// presentation of a new `current` key fades in with `anim` ({duration, easing}), and one whose key
// is no longer current fades out and then goes; without `anim` both happen at once. Each is made
// from `delegate` with `presentation` set to {key, values, leaving}: `values` are what `capture()`
// answered when the key came, so a leaving presentation still shows what it showed; once leaving it
// takes no input. "" is no key.
Item {
    id: root

    property string current
    property var capture: () => ({})
    property var anim: null
    property Component delegate

    readonly property bool animates: !!root.anim
    readonly property alias count: shown.count
    property var kept: ({})

    function sync() {
        let present = false
        for (let i = shown.count - 1; i >= 0; --i) {
            const entry = shown.get(i)
            if (entry.leaving)
                continue
            if (entry.key === root.current) {
                present = true
            } else if (root.animates) {
                shown.setProperty(i, "leaving", true)
            } else {
                delete kept[entry.key]
                shown.remove(i)
            }
        }
        if (present || root.current === "")
            return
        kept[root.current] = root.capture()
        shown.append({key: root.current, leaving: false})
    }

    function gone(key) {
        for (let i = shown.count - 1; i >= 0; --i) {
            if (shown.get(i).key === key && shown.get(i).leaving)
                shown.remove(i)
        }
        if (key !== root.current)
            delete kept[key]
    }

    onCurrentChanged: sync()
    Component.onCompleted: sync()

    ListModel { id: shown }

    Repeater {
        model: shown

        Item {
            id: presentation
            objectName: "presentation"

            required property string key
            required property bool leaving
            readonly property var values: root.kept[key] ?? ({})

            width: root.width
            height: root.height
            enabled: !leaving
            opacity: 0

            // Made with its values at once, so that it lays out with them from the start; the
            // presentation lays itself out in the space of `root`.
            Component.onCompleted: {
                root.delegate.createObject(presentation, {presentation: presentation})
                opacity = 1
            }
            onLeavingChanged: {
                if (!leaving)
                    return
                // Not faded in at all yet: nothing to fade out.
                if (opacity === 0)
                    Qt.callLater(root.gone, key)
                else
                    opacity = 0
            }
            onOpacityChanged: if (leaving && opacity === 0) Qt.callLater(root.gone, key)
            MotionBehavior on opacity { timing: root.anim }
        }
    }
}
