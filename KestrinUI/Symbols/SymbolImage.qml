import QtQuick
import QtQuick.Shapes
import KestrinUI

// A symbol of the kit by its design name, in any colour, drawn as a shape (no shader, so it draws
// offscreen too). An unknown name draws nothing.
Item {
    id: root

    property string name
    property color color: Ink.primary
    property real size: 16
    // The outline's width in the 24-point box: 2 regular, more for bold and heavy.
    property real strokeWidth: 2

    readonly property var symbol: Symbols.symbol(name)

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Shape {
        visible: root.symbol !== null
        width: 24
        height: 24
        scale: root.size / 24
        transformOrigin: Item.TopLeft
        antialiasing: true

        ShapePath {
            // "transparent" is no paint at all, not a colour of the look.
            strokeColor: root.symbol && !root.symbol.filled ? root.color : "transparent"
            strokeWidth: root.symbol && !root.symbol.filled ? root.strokeWidth : -1
            fillColor: root.symbol && root.symbol.filled ? root.color : "transparent"
            fillRule: ShapePath.OddEvenFill
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.symbol ? root.symbol.path : "" }
        }
    }
}
