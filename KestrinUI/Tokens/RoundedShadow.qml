import QtQuick
import KestrinUI

// The shadow of a rounded rectangle of radius `corner` that fills the parent, at a `Shadow` level
// (not a scaled one), in `color`, drawn as `Shadow` draws it under a plain rounded shape: the
// blurred shadow, then the shape itself in `fill` over it (as the effect draws its source again).
// The shadow is a nine-patch of one image blurred once per corner, level and colour, which every
// such shadow shares, so shapes coming into view blur nothing. Declare it before the shape; a
// clear `color` draws no shadow.
Item {
    id: root

    property real corner: Radius.m
    property int level: Shadow.Card
    property color color: Surface.shadow
    property color fill: "transparent"
    readonly property alias patch: patch
    readonly property var values: ShadowLevels.of(root.level)
    readonly property bool casts: root.color.a > 0

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    Accessible.ignored: true

    BorderImage {
        id: patch
        readonly property int reach: ShadowPatch.reach(root.values.samples)
        readonly property int edge: ShadowPatch.border(root.corner, root.values.samples)

        x: -patch.reach
        y: -patch.reach + root.values.drop
        width: root.width + 2 * patch.reach
        height: root.height + 2 * patch.reach
        visible: root.casts
        source: root.casts ? ShadowPatch.source(root.corner, root.values.radius, root.values.samples, root.color) : ""
        border { left: patch.edge; right: patch.edge; top: patch.edge; bottom: patch.edge }
    }
    Rectangle {
        anchors.fill: parent
        radius: root.corner
        color: root.fill
        visible: root.fill.a > 0
    }
}
