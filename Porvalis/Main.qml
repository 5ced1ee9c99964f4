import QtQuick
import QtQuick.Window
import KestrinUI
import Porvalis

// The main window around its content (`MainContent`), which is made apart and put in it.
Window {
    id: window
    objectName: "main"
    required property string productName
    required property string accent
    // The content, at its first size: the window takes that size.
    required property Item content

    width: content.implicitWidth
    height: content.implicitHeight
    minimumWidth: 720
    minimumHeight: 540
    title: productName
    // The backdrop's top, also where the scene has not drawn yet: before the first frame, while
    // the window grows.
    color: Surface.windowTop
    // Set on the window too: popups and tool tips stand in its overlay, beside the content.
    Environment.accent: Accent.forPair(window.accent)

    WindowFill {}
}
