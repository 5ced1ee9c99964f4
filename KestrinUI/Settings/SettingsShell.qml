import QtQuick
import KestrinUI

// A family application's settings frame: a header with the application's icon, its name and the
// tab chips, then the chosen tab's page in a scroll area that follows the page's height, on the
// window backdrop. Everything inside draws the settings' glass look (`Environment.settingsGlass`).
// The shell keeps no state: `selection` is the caller's; a chip press asks for a change with
// `selected(tab)` and writes `selection` too, so a plain binding keeps working.
Item {
    id: root

    property string name
    property var tabs: []
    property var selection
    // The title of a tab's chip.
    property var label: function(tab) { return String(tab) }
    // The page of a tab, as a Component; made anew whenever the tab changes.
    property var content: function(tab) { return null }
    readonly property alias scroll: scroll

    signal selected(var tab)

    Environment.settingsGlass: true
    implicitWidth: 640
    implicitHeight: column.implicitHeight + Space.xl

    Backdrop { anchors.fill: parent }

    Column {
        id: column
        width: root.width

        Item {
            id: header
            width: parent.width
            height: 8 + 30 + 16

            AppIcon {
                id: icon
                x: 84
                y: 8 + (30 - height) / 2
                width: 24
                height: 24
                Accessible.ignored: true
            }
            Text {
                objectName: "name"
                anchors.left: icon.right
                anchors.leftMargin: Space.s
                anchors.right: picker.left
                // The space before the chips never drops below 12 points.
                anchors.rightMargin: Space.s + Space.m + Space.s
                anchors.verticalCenter: icon.verticalCenter
                text: root.name
                textFormat: Text.PlainText
                font: Fonts.semibold15
                color: Ink.primary
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            ChipPicker {
                id: picker
                anchors.right: parent.right
                anchors.rightMargin: Space.xl
                anchors.verticalCenter: icon.verticalCenter
                width: implicitWidth
                height: implicitHeight
                title: root.name
                options: root.tabs
                selection: root.selection
                label: root.label
                onSelectionChanged: {
                    if (selection !== root.selection) {
                        const tab = selection
                        selection = Qt.binding(() => root.selection)
                        root.selection = tab
                        root.selected(tab)
                    }
                }
            }
        }
        TabScroll {
            id: scroll
            width: parent.width
            page: pageFrame
        }
    }

    // The page with 18 points on either side; the Loader inside makes it anew for every tab.
    Component {
        id: pageFrame
        Item {
            implicitHeight: pageLoader.item ? pageLoader.item.implicitHeight : 0
            Loader {
                id: pageLoader
                x: Space.xl
                width: parent.width - 2 * Space.xl
                sourceComponent: root.content(root.selection)
            }
        }
    }
}
