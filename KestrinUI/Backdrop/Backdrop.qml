import QtQuick
import KestrinUI

// The background of every window and sheet of the family: a top-to-bottom gradient over the
// desktop's blur where there is one, with the accent rising as a soft glow from above the top edge.
// It reads everything from the environment and the desktop look; place it filling the window,
// behind the content.
Item {
    id: root

    readonly property var look: BackdropLook.of(DesktopLook.reduceTransparency, root.Environment.offscreen,
                                                DesktopLook.dark, blur.item ? blur.item.available : false)
    readonly property color glowColor: root.Environment.accentTop
    readonly property color topColor: Surface.tint(Surface.windowTop, Surface.windowTop.a * root.look.topOpacity)
    readonly property color bottomColor: Surface.tint(Surface.windowBottom,
                                                      Surface.windowBottom.a * root.look.bottomOpacity)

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
        // Under screen blending the glow paints the gradient and itself together.
        visible: !root.look.screenBlend
        gradient: Gradient {
            GradientStop { position: 0; color: root.topColor }
            GradientStop { position: 1; color: root.bottomColor }
        }
    }

    // Painted, not a shader effect: it shows under the software scene graph too.
    BackdropGlow {
        objectName: "glow"
        anchors.fill: parent
        color: Surface.tint(root.glowColor, root.look.glowOpacity)
        screen: root.look.screenBlend
        topColor: root.topColor
        bottomColor: root.bottomColor
    }
}
