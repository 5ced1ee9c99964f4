import QtQuick
import KestrinUI
import Porvalis

// The content of the tray item's panel: whether the apps are up to date, "Update All" while
// updates are ready, the installed apps (a click opens one) and the actions. `calls` gives
// openWindow(), openSettings() and close() (the status controller, or a test's recorder).
Item {
    id: root

    required property PorvalisModel model
    property var calls
    // The id of the row under the pointer, "" for none.
    property string hovered: ""


    implicitWidth: 320
    implicitHeight: column.implicitHeight + 32

    StatusMenuSource {
        id: source
        model: root.model
        // Some of the apps run: the main window asks before quitting them.
        onAsksFirst: root.calls.openWindow()
        // The main window comes up first, so that the notice of why goes there.
        onRefused: root.calls.openWindow()
    }

    Backdrop { anchors.fill: parent }

    Column {
        id: column
        x: 16
        y: 16
        width: parent.width - 32

        Row {
            id: header
            width: parent.width
            spacing: Space.s

            AppIcon {
                objectName: "appIcon"
                anchors.verticalCenter: parent.verticalCenter
                width: 26
                height: 26
                Accessible.ignored: true
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                // The room left; a spacer of at least 8 keeps the line off "Update All".
                width: header.width - 26 - header.spacing - (updateAll.visible ? updateAll.implicitWidth + 16 : 0)
                spacing: 1
                Text {
                    objectName: "productName"
                    width: parent.width
                    text: source.productName
                    textFormat: Text.PlainText
                    font: Fonts.semibold15
                    color: Ink.primary
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "line"
                    width: parent.width
                    text: source.line
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    textFormat: Text.PlainText
                    font: Fonts.regular11p5
                    color: Ink.secondary
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
            PillButton {
                id: updateAll
                objectName: "updateAll"
                anchors.verticalCenter: parent.verticalCenter
                visible: source.showsUpdateAll
                prominent: true
                text: HubCopy.text("menu.updateAll")
                onClicked: {
                    source.updateAll()
                    root.calls.close()
                }
            }
        }

        Divider {}

        SectionLabel {
            objectName: "installedHeading"
            visible: rows.count > 0
            leftPadding: 4
            rightPadding: 4
            bottomPadding: 6
            text: HubCopy.text("menubar.installed")
        }
        Column {
            objectName: "rows"
            visible: rows.count > 0
            width: parent.width
            spacing: 1
            Repeater {
                id: rows
                model: source.rows
                delegate: AppRow {}
            }
        }
        Divider {
            objectName: "rowsDivider"
            visible: rows.count > 0
        }

        Item {
            width: parent.width
            height: actions.implicitHeight
            Row {
                id: actions
                spacing: Space.s
                PillButton {
                    objectName: "open"
                    anchors.verticalCenter: parent.verticalCenter
                    prominent: !source.showsUpdateAll
                    text: HubCopy.text("menubar.open")
                    onClicked: {
                        root.calls.close()
                        root.calls.openWindow()
                    }
                }
                SymbolPillButton {
                    objectName: "check"
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "arrow.clockwise"
                    text: HubCopy.text("menubar.check")
                    enabled: !source.checking
                    onClicked: source.check()
                }
                SymbolPillButton {
                    objectName: "settings"
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "gearshape"
                    text: Copy.text("menu.settings")
                    onClicked: {
                        root.calls.close()
                        root.calls.openSettings()
                    }
                }
            }
            SymbolPillButton {
                objectName: "quit"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                symbol: "power"
                text: Copy.text("menu.quit", [source.productName])
                // The quit rules may ask first; the panel stays.
                onClicked: source.quit()
            }
        }
    }

    component Divider: Item {
        width: parent ? parent.width : 0
        height: 25
        Rectangle {
            y: 12
            width: parent.width
            height: 1
            color: Surface.hairline
        }
    }

    component AppRow: Item {
        id: row
        required property var modelData
        readonly property bool lit: root.hovered === row.modelData.id

        objectName: "row-" + modelData.id
        width: parent ? parent.width : 0
        height: 30
        Accessible.role: Accessible.Button
        Accessible.name: modelData.name
        Accessible.description: modelData.label
        Accessible.onPressAction: area.activate()

        Rectangle {
            anchors.fill: parent
            radius: 7
            color: row.lit ? Surface.fill : "transparent"
        }
        Row {
            x: 6
            width: parent.width - 12
            height: parent.height
            spacing: 9
            AppIconView {
                anchors.verticalCenter: parent.verticalCenter
                size: 22
                accent: row.modelData.accent
                name: row.modelData.name
                installed: row.modelData.installed
                icon: row.modelData.icon
            }
            Text {
                objectName: "name"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 22 - 9 - (label.visible ? label.implicitWidth + 9 : 0)
                text: row.modelData.name
                textFormat: Text.PlainText
                font: Fonts.regular13
                color: Ink.primary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                id: label
                objectName: "label"
                anchors.verticalCenter: parent.verticalCenter
                visible: text !== ""
                text: row.modelData.label
                textFormat: Text.PlainText
                font: Fonts.regular11p5
                color: Ink.secondary
            }
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            function activate() {
                root.calls.close()
                source.open(row.modelData.id)
            }
            onEntered: root.hovered = row.modelData.id
            onExited: root.hovered = source.hoverAfterLeaving(root.hovered, row.modelData.id)
            onClicked: activate()
        }
    }
}
