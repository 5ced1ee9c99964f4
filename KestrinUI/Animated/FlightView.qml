import QtQuick
import KestrinUI

// One flying picture: `face` (a component; its `flight` property, when it has one, gets the
// flight) framed to the size of `flight.from`, placed, scaled and faded by `flight.place(t)` as
// `t` springs from 0 to 1, bouncy for a return flight and soft otherwise. When the spring has
// played out (its settling estimate) the view emits `landed`. With `frozen` set it stands still
// at that progress and never lands. Off screen it starts no animation and lands at once.
Item {
    id: root

    required property var flight
    property var frozen: undefined
    property Component face

    property real t: 0

    readonly property bool isFrozen: root.frozen !== undefined && root.frozen !== null
    readonly property var place: root.flight.place(root.isFrozen ? root.frozen : root.t)
    readonly property var spring: root.flight.back ? Motion.bouncyFor(root.Environment.reduceMotion)
                                                   : Motion.softFor(root.Environment.reduceMotion)

    signal landed()

    Accessible.ignored: true

    Component.onCompleted: {
        if (root.isFrozen)
            return
        if (root.Environment.offscreen) {
            root.t = 1
            root.landed()
        } else {
            flying.start()
        }
    }

    NumberAnimation {
        id: flying
        target: root
        property: "t"
        from: 0
        to: 1
        duration: root.spring.duration
        easing: root.spring.easing
        onFinished: root.landed()
    }

    Loader {
        objectName: "face"
        width: root.flight.from.width
        height: root.flight.from.height
        x: root.place.centre.x - width / 2
        y: root.place.centre.y - height / 2
        scale: root.place.scale
        opacity: root.place.opacity
        sourceComponent: root.face
        onLoaded: {
            if ("flight" in item)
                item.flight = Qt.binding(() => root.flight)
        }
    }
}
