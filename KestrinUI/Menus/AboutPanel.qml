import QtQuick
import QtQuick.Window
import KestrinUI

// The standard about panel: a small dialog of a fixed size, titled "About <name>", closed by
// Escape or the window manager's close. Shown again, it comes to the front.
Window {
    id: panel

    readonly property AboutModel facts: AboutModel {}

    // First shown it stands centred over the window that asked, where a window manager would put
    // a dialog, and on a display without one too; shown again it stays where the user left it.
    property bool placed: false

    function present() {
        const owner = panel.transientParent
        if (!panel.placed && owner) {
            panel.placed = true
            panel.x = owner.x + Math.round((owner.width - panel.width) / 2)
            panel.y = owner.y + Math.round((owner.height - panel.height) / 3)
        }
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
