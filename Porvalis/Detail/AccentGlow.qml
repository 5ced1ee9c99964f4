import QtQuick
import QtQuick.Shapes as Shapes
import Qt5Compat.GraphicalEffects
import KestrinUI

// The detail page's accent glow, fixed to the top left of the frame it fills (the page's scroll
// view, so it stays while the page scrolls), fading in over the first eighth of the height.
Item {
    id: root

    // The accent's opacity at the glow's centre.
    property real strength

    Item {
        id: glowFrame
        objectName: "glow"
        anchors.fill: parent
        visible: false
        Shapes.Shape {
            anchors.fill: parent
            Shapes.ShapePath {
                strokeWidth: -1
                fillGradient: Shapes.RadialGradient {
                    centerX: glowFrame.width * 0.22
                    centerY: glowFrame.height * 0.22
                    centerRadius: 380
                    focalX: centerX
                    focalY: centerY
                    focalRadius: 4
                    GradientStop {
                        position: 0
                        color: Surface.tint(root.Environment.accentTop, root.strength)
                    }
                    GradientStop { position: 1; color: "transparent" }
                }
                PathLine { x: glowFrame.width; y: 0 }
                PathLine { x: glowFrame.width; y: glowFrame.height }
                PathLine { x: 0; y: glowFrame.height }
                PathLine { x: 0; y: 0 }
            }
        }
    }
    Rectangle {
        id: glowMask
        anchors.fill: parent
        visible: false
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.125; color: "black" }
            GradientStop { position: 1; color: "black" }
        }
    }
    OpacityMask {
        anchors.fill: parent
        source: glowFrame
        maskSource: glowMask
        Accessible.ignored: true
    }
}
