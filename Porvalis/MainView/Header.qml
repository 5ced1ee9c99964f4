import QtQuick
import QtQuick.Layouts
import KestrinUI
import Porvalis

// The 64-point strip at the top of the main window: Back on a detail page (also when its app has
// no card), the hub's mark, its name as configured and how many apps are installed, and on the
// grid the filter picker midway between the title and the trailing edge.
Item {
    id: root

    required property PorvalisModel model
    // `detail` is set: Back shows and the picker does not.
    property bool onDetail: false

    HeaderSource {
        id: source
        model: root.model
    }

    implicitHeight: 64

    RowLayout {
        anchors.fill: parent
        // The main window keeps the window manager's title bar, with its buttons and its moving,
        // resizing and snapping: the header need keep no room for buttons drawn over it.
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        spacing: Space.s

        CircleSymbolButton {
            objectName: "back"
            visible: root.onDetail
            Layout.rightMargin: 2
            symbol: "chevron.left"
            symbolSize: 13
            // Semibold.
            strokeWidth: 2.6
            symbolColor: Ink.primary
            label: HubCopy.text("back")
            onClicked: root.model.detail = ""
        }
        PorvalisMarkView {
            objectName: "headerMark"
            size: 28
        }
        Column {
            objectName: "titleBlock"
            spacing: 0
            Accessible.role: Accessible.StaticText
            Accessible.name: title.text + ", " + line.text

            Text {
                id: title
                objectName: "productName"
                text: source.productName
                textFormat: Text.PlainText
                font: Fonts.semibold15
                color: Ink.primary
                maximumLineCount: 1
                Accessible.ignored: true
            }
            // The default face's digits are of equal width, so a changing count does not jostle.
            FadingText {
                id: line
                objectName: "headerLine"
                width: implicitWidth
                wraps: false
                text: source.line
                font: Fonts.regular11p5
                color: Ink.secondary
                Accessible.ignored: true
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 16
            Layout.preferredWidth: 16
        }
        ChipPicker {
            id: picker
            objectName: "filterPicker"
            visible: !root.onDetail
            title: HubCopy.text("filter.title")
            options: source.filters
            label: raw => source.filterTitles[raw] ?? ""
            // Two ways: the picker writes the user's choice into `selection`.
            Binding on selection { value: root.model ? root.model.filter : "all" }
            onSelectionChanged: if (root.model && root.model.filter !== selection) root.model.filter = selection
        }
        Item {
            visible: !root.onDetail
            Layout.fillWidth: true
            Layout.minimumWidth: 16
            Layout.preferredWidth: 16
        }
    }
}
