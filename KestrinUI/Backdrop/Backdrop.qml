import QtQuick
import Qt5Compat.GraphicalEffects
import KestrinUI

// The background of every window and sheet of the family: a top-to-bottom gradient over the
// desktop's blur where there is one, with the accent rising as a soft glow from above the top edge.
// It reads everything from the environment and the desktop look; place it filling the window,
// behind the content.
Item {
    id: root

    readonly property bool effects: GraphicsInfo.api !== GraphicsInfo.Software
    readonly property var look: BackdropLook.of(DesktopLook.reduceTransparency, root.Environment.offscreen,
                                                DesktopLook.dark, blur.item ? blur.item.available : false)
    readonly property color glowColor: root.Environment.accentTop

    Accessible.ignored: true

    Loader {
        id: blur
        objectName: "blur"
        active: !root.Environment.offscreen
        sourceComponent: WindowBlur { wanted: true }
    }

    Rectangle {
        id: base
        objectName: "base"
        anchors.fill: parent
        // Under screen blending the blend below draws the gradient and the glow together.
        visible: !(root.effects && root.look.screenBlend)
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Surface.tint(Surface.windowTop, Surface.windowTop.a * root.look.topOpacity)
            }
            GradientStop {
                position: 1
                color: Surface.tint(Surface.windowBottom, Surface.windowBottom.a * root.look.bottomOpacity)
            }
        }
    }

    // Centred across, 5 % of the height above the top edge; from 4 to 420 points.
    RadialGradient {
        id: glow
        anchors.fill: parent
        visible: root.effects && !root.look.screenBlend
        horizontalOffset: 0
        verticalOffset: -0.55 * height
        horizontalRadius: 420
        verticalRadius: 420
        gradient: Gradient {
            GradientStop {
                position: 4 / 420
                color: Surface.tint(root.glowColor, root.look.glowOpacity)
            }
            GradientStop { position: 1; color: "transparent" }
        }
    }

    Blend {
        anchors.fill: parent
        visible: root.effects && root.look.screenBlend
        source: base
        foregroundSource: glow
        mode: "screen"
    }
}
