import QtQuick
import KestrinUI

// The shadow of a rounded rectangle of radius `corner` that fills the parent, at a `Shadow` level,
// in `color` (by default the level's paint), drawn as `Shadow` draws it under a plain rounded
// shape: the blurred shadow, then the shape itself in `fill` over it (as the effect draws its
// source again). The shadow is a nine-patch of one image blurred once per corner, level and
// colour, which every such shadow shares, so shapes coming into view blur nothing; a shape too low
// for two corners above each other (a capsule) has an image of its height. Declare it before the
// shape; a clear `color` draws no shadow. A `hollow` shadow draws only outside the shape, for a
// see-through shape that its shadow must not darken.
Item {
    id: root

    property real corner: Radius.m
    property int level: Shadow.Card
    property color color: ShadowLevels.paint(root.level, root.Environment.accentTop, DesktopLook.dark, Surface.shadow)
    property color fill: "transparent"
    property bool hollow: false
    readonly property alias patch: patch
    readonly property var values: ShadowLevels.of(root.level, root.width)
    readonly property bool casts: root.color.a > 0

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    Accessible.ignored: true

    BorderImage {
        id: patch
        readonly property int reach: ShadowPatch.reach(root.values.samples)
        readonly property int edge: ShadowPatch.border(root.corner, root.values.samples)
        readonly property bool low: 2 * patch.edge >= root.height + 2 * patch.reach

        x: -patch.reach
        y: -patch.reach + root.values.drop
        width: root.width + 2 * patch.reach
        height: root.height + 2 * patch.reach
        visible: root.casts
        // A hidden shadow asks for no image: it is drawn when it first shows.
        source: root.casts && root.visible
                ? ShadowPatch.source(root.corner, root.values.radius, root.values.samples, root.color,
                                     patch.low ? Math.round(root.height) : 0, root.hollow ? root.values.drop : -1)
                : ""
        border { left: patch.edge; right: patch.edge; top: patch.low ? 0 : patch.edge; bottom: patch.low ? 0 : patch.edge }
    }
    Rectangle {
        anchors.fill: parent
        radius: root.corner
        color: root.fill
        visible: root.fill.a > 0
    }
}
