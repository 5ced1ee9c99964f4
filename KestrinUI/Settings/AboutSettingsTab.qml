import QtQuick
import QtQuick.Controls
import QtQuick.Window
import KestrinUI

// The About page of a family application's settings: who the application is, its two lines, the
// maker and its links, the support section with "Send a report", and the other apps of the box when
// asked for. Inside the settings shell the glass column, anywhere else a plain one. Links open
// through the environment's system calls, which open only https and the support mail link.
Item {
    id: root

    property alias aboutLine: about.aboutLine
    // Undefined shows the kit's privacy text; any text, even empty, shows as given.
    property alias privacyLine: about.privacyLine
    property alias showsOtherApps: about.showsOtherApps
    property alias reportFields: about.reportFields
    readonly property alias model: about
    readonly property bool glass: root.Environment.settingsGlass
    readonly property real iconSize: glass ? 88 : 96
    readonly property alias sheet: sheetWindow

    implicitWidth: 604
    implicitHeight: look.item ? look.item.implicitHeight : 0

    AboutModel { id: about }
    Component.onCompleted: about.appear()
    Component.onDestruction: about.disappear()

    function openLink(url) { root.Environment.macCalls.open(url) }

    Loader {
        id: look
        width: parent.width
        sourceComponent: root.glass ? glassColumn : plainColumn
    }

    // A link the keyboard and assistive technologies reach, in the look's font.
    component LinkButton: TextButton {
        property url address
        link: true
        font: Fonts.semibold12
        onClicked: root.openLink(address)
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }
    component Icon: AppIcon {
        objectName: "icon"
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.iconSize
        height: root.iconSize
        Accessible.ignored: true
    }

    Component {
        id: glassColumn
        Column {
            spacing: Space.m

            Column {
                width: parent.width
                topPadding: Space.l
                bottomPadding: Space.l

                Icon {}
                Item { width: 1; height: Space.s }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: about.productName
                    textFormat: Text.PlainText
                    font: Fonts.roundedBold26
                    color: Ink.primary
                }
                Item { width: 1; height: 2 }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: about.versionLine
                    textFormat: Text.PlainText
                    font: Fonts.regular11p5
                    color: Ink.secondary
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: text.length > 0
                    text: about.releaseLine
                    textFormat: Text.PlainText
                    font: Fonts.regular11p5
                    color: Ink.tertiary
                }
                Item { width: 1; height: Space.m }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(420, parent.width)
                    text: about.aboutLine
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font: Fonts.regular13
                    color: Ink.primary
                }
                Item { width: 1; height: Space.s }
                Text {
                    objectName: "privacy"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(420, parent.width)
                    text: about.privacyText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font: Fonts.regular11p5
                    color: Ink.secondary
                }
                Item { width: 1; height: Space.m }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: Space.m
                    Text {
                        text: about.maker
                        textFormat: Text.PlainText
                        font: Fonts.regular11p5
                        color: Ink.tertiary
                    }
                    LinkButton {
                        objectName: "siteLink"
                        visible: about.showsSite
                        text: about.siteTitle
                        address: about.siteLink
                    }
                }
            }
            SettingsCard {
                objectName: "supportCard"
                width: parent.width
                visible: about.showsSupport
                SettingsRow {
                    title: about.supportLine
                    detail: about.caption
                    Column {
                        spacing: Space.s
                        PillButton {
                            objectName: "sendReport"
                            anchors.right: parent.right
                            text: Copy.text("diagnostics.button")
                            onClicked: about.makeReport()
                        }
                        LinkButton {
                            anchors.right: parent.right
                            text: about.supportAddress
                            address: about.supportLink
                        }
                    }
                }
            }
            SettingsCard {
                objectName: "othersCard"
                width: parent.width
                visible: about.showsOthers
                title: about.otherAppsTitle
                SettingsRow {
                    objectName: "hubRow"
                    visible: about.showsHub
                    title: about.getAllTitle
                    LinkButton { text: Copy.text("settings.download"); address: about.hubLink }
                }
                Repeater {
                    model: about.others
                    SettingsRow {
                        title: modelData.name
                        detail: modelData.line
                        LinkButton { text: Copy.text("settings.download"); address: modelData.url }
                    }
                }
            }
        }
    }

    Component {
        id: plainColumn
        Column {
            spacing: 10
            padding: 28
            palette.buttonText: root.Environment.accentInk

            component Line: Label {
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                color: Ink.secondary
                font: Fonts.regular12
            }

            Icon {}
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: about.productName
                textFormat: Text.PlainText
                font: Fonts.semibold22
                color: Ink.primary
            }
            Line { text: about.versionLine; font: Fonts.regular13 }
            Line { visible: text.length > 0; text: about.releaseLine }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(380, root.width - 56)
                topPadding: 6
                text: about.aboutLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: Ink.primary
            }
            Line {
                objectName: "privacy"
                width: Math.min(380, root.width - 56)
                text: about.privacyText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
            Line { topPadding: 8; text: about.maker }
            LinkButton {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: about.showsSite
                text: about.siteTitle
                address: about.siteLink
                font: Fonts.regular12
            }
            LinkButton {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: about.showsSupport
                text: about.supportLine
                address: about.supportLink
                font: Fonts.regular12
            }
            Button {
                objectName: "sendReport"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: about.showsSupport
                text: Copy.text("diagnostics.button")
                onClicked: about.makeReport()
            }
            Line {
                visible: about.showsSupport
                width: Math.min(380, root.width - 56)
                text: about.caption
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: Fonts.regular10
            }
            Column {
                objectName: "othersGroup"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(380, root.width - 56)
                visible: about.showsOthers
                spacing: 10
                Rectangle { width: parent.width; height: 1; color: Surface.hairline }
                Label {
                    text: about.otherAppsTitle
                    textFormat: Text.PlainText
                    font: Fonts.semibold13
                    color: Ink.primary
                }
                LinkButton {
                    visible: about.showsHub
                    text: about.getAllTitle
                    address: about.hubLink
                    font: Fonts.regular12
                }
                Repeater {
                    model: about.others
                    Item {
                        width: parent.width
                        implicitHeight: texts.implicitHeight
                        Column {
                            id: texts
                            spacing: 1
                            width: parent.width - download.width - Space.m
                            Label {
                                text: modelData.name
                                textFormat: Text.PlainText
                                font.weight: Font.Medium
                                color: Ink.primary
                            }
                            Label {
                                width: parent.width
                                text: modelData.line
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: Ink.secondary
                            }
                        }
                        LinkButton {
                            id: download
                            anchors.right: parent.right
                            text: Copy.text("settings.download")
                            address: modelData.url
                            font: Fonts.regular12
                        }
                    }
                }
            }
        }
    }

    // The sheet: a modal window while there is a report; any way it goes drops the report.
    Window {
        id: sheetWindow
        transientParent: root.Window.window
        modality: Qt.WindowModal
        flags: Qt.Dialog
        title: Copy.text("diagnostics.title")
        width: 520
        height: sheetView.implicitHeight
        minimumWidth: sheetView.minimumWidth
        minimumHeight: sheetView.implicitHeight
        visible: about.hasReport
        onClosing: about.dismissReport()
        Environment.accent: root.Environment.accent
        Environment.macCalls: root.Environment.macCalls

        Backdrop { anchors.fill: parent }
        DiagnosticsSheet {
            id: sheetView
            objectName: "sheetView"
            anchors.fill: parent
            text: about.report
            compose: text => about.compose(text)
            onDismissed: about.dismissReport()
        }
    }
}
