import QtQuick
import KestrinUI

// The accent glow: a shadow of `glowColor` at 0.35 opacity, radius 8, 2 down, blurred into a cache
// and drawn again from it until the source or the colour changes. Declare it before its source,
// which stays visible. A rounded shape glows cheaper as a `RoundedShadow` of `Shadow.Glow`.
LazyShadow {
    property color glowColor

    color: Surface.tint(glowColor, glowColor.a * 0.35)
    radius: 8
    samples: 17
    drop: 2
    cached: true
}
