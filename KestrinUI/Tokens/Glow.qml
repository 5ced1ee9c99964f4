import QtQuick
import Qt5Compat.GraphicalEffects

// The accent glow: a shadow of `glowColor` at 0.35 opacity, radius 8, 2 down. Declare it before
// its source, which stays visible, so the source still shows where effects do not draw. Blurred
// into a cache, drawn again from it until the source or the colour changes.
DropShadow {
    property color glowColor

    cached: true

    color: Qt.rgba(glowColor.r, glowColor.g, glowColor.b, glowColor.a * 0.35)
    radius: 8
    samples: 17
    horizontalOffset: 0
    verticalOffset: 2
    transparentBorder: true
    Accessible.ignored: true
}
