import QtQuick
import Qt5Compat.GraphicalEffects

// What a `LazyShadow` draws: a drop shadow of its owner's source with the owner's paint, blur,
// drop and caching. Only `LazyShadow` makes it.
DropShadow {
    property LazyShadow owner

    anchors.fill: parent
    source: owner ? owner.source : null
    color: owner ? owner.color : "transparent"
    radius: owner ? owner.radius : 0
    samples: owner ? owner.samples : 0
    horizontalOffset: 0
    verticalOffset: owner ? owner.drop : 0
    transparentBorder: true
    cached: owner ? owner.cached : false
    Accessible.ignored: true
}
