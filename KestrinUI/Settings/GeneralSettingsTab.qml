import QtQuick
import QtQuick.Controls
import KestrinUI

// The General page of a family application's settings: the application's own settings (`extra`),
// the open-at-login switch with its approval and failure lines and its note (why the entry does
// not start this copy), and the updates row. Inside the
// settings shell it draws the glass look of cards and rows, anywhere else a plain form in the
// default controls style. Everything it changes goes through the environment's system calls.
Item {
    id: root

    property UpdatesState updates: UpdatesState {}
    // Why the application's updater would not start; empty when it started or is not set up.
    property string updatesProblem: ""
    property bool offersLoginItem: false
    // The application's own settings, shown first.
    property Component extra
    readonly property bool glass: root.Environment.settingsGlass
    readonly property alias model: model

    implicitWidth: 604
    implicitHeight: look.item ? look.item.implicitHeight : 0

    GeneralTabModel {
        id: model
        calls: root.Environment.macCalls
        offersLoginItem: root.offersLoginItem
    }
    Component.onCompleted: model.appear()

    function check() {
        if (typeof root.updates.check === "function") root.updates.check()
    }
    // An updater that would not start says why, where the row would promise its checks.
    readonly property string updatesDetail: root.updatesProblem !== ""
                                            ? Copy.text("settings.updatesCantStart", [root.updatesProblem])
                                            : root.updates.configured ? Copy.text("settings.updatesDetail")
                                                                      : Copy.text("settings.updatesNotSetUp")

    Loader {
        id: look
        width: parent.width
        sourceComponent: root.glass ? glassLook : plainLook
    }

    Component {
        id: glassLook
        Column {
            spacing: Space.m

            Loader {
                width: parent.width
                active: root.extra !== null
                visible: active
                sourceComponent: root.extra
            }
            SettingsCard {
                objectName: "loginCard"
                width: parent.width
                visible: root.offersLoginItem
                SettingsSwitch {
                    objectName: "openAtLogin"
                    title: Copy.text("settings.openAtLogin")
                    detail: [model.loginError, model.loginNote].filter(t => t.length > 0).join("\n")
                    checked: model.loginOn
                    onToggled: on => model.setLoginOn(on)
                }
                SettingsRow {
                    objectName: "approval"
                    visible: model.needsApproval
                    title: Copy.text("settings.needsApproval")
                    PillButton {
                        text: Copy.text("settings.openLoginItems")
                        onClicked: model.openLoginItems()
                    }
                }
            }
            SettingsCard {
                width: parent.width
                SettingsRow {
                    title: Copy.text("settings.updates")
                    detail: root.updatesDetail
                    PillButton {
                        objectName: "checkForUpdates"
                        text: Copy.text("settings.checkForUpdates")
                        enabled: root.updates.canCheck
                        onClicked: root.check()
                    }
                }
            }
        }
    }

    Component {
        id: plainLook
        Column {
            spacing: Space.m
            palette.windowText: Ink.primary
            palette.text: Ink.primary

            Loader {
                width: parent.width
                active: root.extra !== null
                visible: active
                sourceComponent: root.extra
            }
            Frame {
                objectName: "loginSection"
                width: parent.width
                visible: root.offersLoginItem
                Column {
                    width: parent.width
                    spacing: Space.s
                    Switch {
                        objectName: "openAtLogin"
                        text: Copy.text("settings.openAtLogin")
                        checked: model.loginOn
                        onToggled: {
                            const on = checked
                            checked = Qt.binding(() => model.loginOn)
                            model.setLoginOn(on)
                        }
                    }
                    Item {
                        objectName: "approval"
                        visible: model.needsApproval
                        width: parent.width
                        implicitHeight: Math.max(approvalLine.implicitHeight, approvalButton.implicitHeight)
                        DangerIconLabel {
                            id: approvalLine
                            anchors.verticalCenter: parent.verticalCenter
                            text: Copy.text("settings.needsApproval")
                            textColor: Ink.primary
                        }
                        Button {
                            id: approvalButton
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: Copy.text("settings.openLoginItems")
                            onClicked: model.openLoginItems()
                        }
                    }
                    DangerIconLabel {
                        objectName: "loginError"
                        visible: model.loginError.length > 0
                        text: model.loginError
                    }
                    Label {
                        objectName: "loginNote"
                        visible: model.loginNote.length > 0
                        width: parent.width
                        text: model.loginNote
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Ink.secondary
                    }
                }
            }
            Frame {
                width: parent.width
                Item {
                    width: parent.width
                    implicitHeight: Math.max(updatesTexts.implicitHeight, checkButton.implicitHeight)
                    Column {
                        id: updatesTexts
                        anchors.left: parent.left
                        anchors.right: checkButton.left
                        anchors.rightMargin: Space.m
                        anchors.verticalCenter: parent.verticalCenter
                        Label {
                            text: Copy.text("settings.updates")
                            textFormat: Text.PlainText
                        }
                        Label {
                            width: parent.width
                            text: root.updatesDetail
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Ink.secondary
                        }
                    }
                    Button {
                        id: checkButton
                        objectName: "checkForUpdates"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: Copy.text("settings.checkForUpdates")
                        enabled: root.updates.canCheck
                        onClicked: root.check()
                    }
                }
            }
        }
    }
}
