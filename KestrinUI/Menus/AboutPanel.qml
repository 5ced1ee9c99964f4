import QtQuick
import QtQuick.Window
import KestrinUI

// The standard about panel: a small dialog of a fixed size, titled "About <name>", closed by
// Escape or the window manager's close. Shown again, it comes to the front.
Window {
    id: panel

    readonly property AboutModel facts: AboutModel {}

    function present() {
        panel.show()
        panel.raise()
        panel.requestActivate()
    }

    objectName: "aboutPanel"
    flags: Qt.Dialog
    title: Copy.text("menu.about", [facts.productName])
    width: view.implicitWidth
    height: view.implicitHeight
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    color: Surface.windowTop

    AboutPanelView {
        id: view
        anchors.fill: parent
        facts: panel.facts
        focus: true
        Keys.onEscapePressed: panel.close()
    }
}
