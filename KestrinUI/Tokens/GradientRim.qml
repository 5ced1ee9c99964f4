import QtQuick
import KestrinUI

// A rounded rectangle's outline drawn inside its border with a vertical gradient (`topColor` to
// `bottomColor`): the band between the shape and the shape inset by `line`. It is an image drawn
// once per height, corner and colours and shared by every such rim (`RimPatch`), its middle column
// stretched along the width, so rims coming into view draw no shape.
BorderImage {
    id: root

    property real radius: 0
    property real line: 1
    property color topColor
    property color bottomColor
    // Where, from the top, `bottomColor` is reached; below it stays.
    property real gradientEnd: height
    readonly property int edge: RimPatch.border(root.width, root.height, root.radius)

    Accessible.ignored: true
    source: RimPatch.source(root.width, root.height, root.radius, root.line, root.gradientEnd, root.topColor,
                            root.bottomColor)
    border { left: root.edge; right: root.edge }
}
