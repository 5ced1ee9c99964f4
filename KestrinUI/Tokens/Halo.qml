import QtQuick
import KestrinUI

// A wide halo: a shadow of `haloColor` at 0.75 opacity, radius 16, centred. Declare it before its
// source, which stays visible.
LazyShadow {
    property color haloColor

    color: Surface.tint(haloColor, haloColor.a * 0.75)
    radius: 16
    samples: 33
    drop: 0
}
