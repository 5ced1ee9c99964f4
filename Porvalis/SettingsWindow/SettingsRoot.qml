import QtQuick
import KestrinUI
import Porvalis

// The settings window's content: the kit's settings frame with the General tab (the hub's rows
// ahead of the kit's) and the About tab (the kit's, then the running version's release notes).
// The rows show the model's current values and write its settings directly; the kit's rows reach
// the system through the model's calls.
Item {
    id: root

    // The application model, the remembered tab (`SettingsSelection`) and the hub's self-updater
    // (read for `canCheck`), and whether that updater is set up in this build.
    required property PorvalisModel model
    property QtObject selection
    property QtObject updater
    property bool updatesConfigured
    // A tray exists to show the status item in; without one closing the window quits, so the
    // menu-bar switch reads off and cannot be turned on.
    property bool trayAvailable: true
    readonly property alias calls: calls
    readonly property alias shell: shell

    implicitWidth: 640
    implicitHeight: shell.implicitHeight
    Environment.macCalls: calls.macCalls

    SettingsCalls {
        id: calls
        model: root.model
    }

    SettingsShell {
        id: shell
        objectName: "settingsShell"
        anchors.fill: parent
        name: calls.productName
        tabs: SettingsTab.all
        label: tab => tab === "about" ? Copy.text("settings.tab.about") : Copy.text("settings.tab.general")
        content: tab => tab === "about" ? aboutPage : generalPage
        // Choosing a tab stores it at once.
        onSelected: tab => {
            if (root.selection) root.selection.tab = tab
        }
    }
    // The install root's folder that no program showed.
    OpenNotice {
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: Space.m }
        width: Math.min(implicitWidth + 60, parent.width - 2 * Space.m)
        z: 1
    }
    // A Binding element outlives the shell's own writes of `selection`; a plain binding would not.
    Binding {
        target: shell
        property: "selection"
        value: root.selection ? root.selection.tab : "general"
    }

    Component {
        id: generalPage
        GeneralSettingsTab {
            objectName: "generalTab"
            offersLoginItem: true
            updates: UpdatesState {
                configured: root.updatesConfigured
                canCheck: root.updater ? root.updater.canCheck : false
                check: () => calls.checkPorvalisUpdates()
            }
            updatesProblem: root.updater ? root.updater.startProblem : ""
            extra: hubRows
        }
    }

    Component {
        id: hubRows
        Column {
            spacing: Space.m

            SettingsCard {
                width: parent.width
                SettingsRow {
                    objectName: "installsTo"
                    title: HubCopy.text("settings.installsTo")
                    detail: calls.installRoot
                    PillButton {
                        objectName: "showInFinder"
                        text: HubCopy.text("button.showInFinder")
                        Accessible.name: text
                        onClicked: calls.revealRoot()
                    }
                }
                SettingsSwitch {
                    objectName: "checkOnOpen"
                    title: HubCopy.text("settings.checkOnOpen")
                    checked: root.model ? root.model.checkOnOpen : false
                    onToggled: on => root.model.checkOnOpen = on
                }
                SettingsSwitch {
                    objectName: "autoUpdateApps"
                    title: HubCopy.text("settings.autoUpdateApps")
                    detail: HubCopy.text("settings.autoUpdateAppsNote")
                    checked: root.model ? root.model.autoUpdateApps : false
                    onToggled: on => root.model.autoUpdateApps = on
                }
            }
            SettingsCard {
                width: parent.width
                SettingsSwitch {
                    objectName: "showInMenuBar"
                    title: HubCopy.text("settings.showInMenuBar")
                    detail: calls.menuBarDetail(checked)
                    enabled: root.trayAvailable
                    checked: root.trayAvailable && root.model ? root.model.showInMenuBar : false
                    onToggled: on => root.model.showInMenuBar = on
                }
            }
        }
    }

    Component {
        id: aboutPage
        Column {
            objectName: "aboutPage"
            spacing: Space.m

            AboutSettingsTab {
                objectName: "aboutTab"
                width: parent.width
                aboutLine: HubCopy.text("settings.aboutLine")
                privacyLine: HubCopy.text("settings.privacy.porvalis")
                showsOtherApps: false
            }
            SettingsCard {
                objectName: "notesCard"
                width: parent.width
                visible: calls.notes.heading !== undefined
                Column {
                    topPadding: Space.m
                    bottomPadding: Space.m
                    spacing: Space.s
                    Text {
                        objectName: "notesHeading"
                        width: parent.width
                        text: calls.notes.heading || ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Fonts.semibold13
                        color: Ink.primary
                    }
                    Repeater {
                        model: calls.notes.notes || []
                        Text {
                            objectName: "note"
                            width: parent.width
                            text: modelData
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Fonts.regular13
                            color: Ink.secondary
                        }
                    }
                }
            }
        }
    }
}
