import QtQuick
import QtQuick.Shapes
import KestrinUI

// A rounded rectangle's outline drawn inside its border with a vertical gradient (`topColor` to
// `bottomColor`): the band between the shape and the shape inset by `line`, so it draws without a shader.
Shape {
    id: root

    property real radius: 0
    property real line: 1
    property color topColor
    property color bottomColor
    // Where, from the top, `bottomColor` is reached; below it stays.
    property real gradientEnd: height

    Accessible.ignored: true
    // Shapes draw their edges smooth only when multisampled.
    layer.enabled: true
    layer.samples: 4
    layer.smooth: true

    ShapePath {
        strokeWidth: -1
        strokeColor: "transparent"
        fillRule: ShapePath.OddEvenFill
        fillGradient: LinearGradient {
            x1: 0; y1: 0; x2: 0; y2: root.gradientEnd
            GradientStop { position: 0; color: root.topColor }
            GradientStop { position: 1; color: root.bottomColor }
        }
        PathSvg { path: RingPath.band(root.width, root.height, root.radius, root.line) }
    }
}
