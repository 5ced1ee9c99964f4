import QtQuick
import KestrinUI

// The page that walks the user through switching one privacy permission on: a round symbol, the
// title and reason, a card with the settings path and the steps, and the status beside the
// buttons. The owner hands it the grant and the actions; it watches nothing itself.
// `open` and `reopen` are functions; without `reopen` there is no "Quit and Reopen". A new grant
// changes the stuck note, "Quit and Reopen", the look of the open button and the status together,
// with the snappy animation.
Column {
    id: root

    property string permissionId
    property var pane: []
    property string productName
    property string title
    property string why
    property string symbol
    property bool granted: false
    property var open: null
    property var reopen: null
    property bool returnOpens: false

    readonly property var anim: Motion.snappyFor(root.Environment.reduceMotion)
    readonly property bool animates: root.anim !== null && !root.Environment.offscreen
    readonly property string stuckNote: PermissionStepRules.stuckNote(permissionId, pane, granted, productName)

    spacing: 0
    width: 600

    Item {
        width: 60
        height: 60
        anchors.horizontalCenter: parent.horizontalCenter
        Accessible.ignored: true

        RoundedShadow {
            corner: width / 2
            level: Shadow.Glow
        }
        AccentGradient {
            id: disc
            anchors.fill: parent
            radius: width / 2
            border.width: 1
            border.color: Surface.badgeRim
        }
        SymbolImage {
            anchors.centerIn: parent
            name: root.symbol
            size: 26
            strokeWidth: 2.6
            color: Ink.onAccent
        }
    }
    Text {
        width: parent.width
        topPadding: 16
        text: root.title
        textFormat: Text.PlainText
        font: Fonts.roundedBold26
        color: Ink.primary
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Text {
        width: Math.min(parent.width, 420)
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: 8
        text: root.why
        textFormat: Text.PlainText
        font: Fonts.regular13
        color: Ink.secondary
        lineHeightMode: Text.FixedHeight
        lineHeight: font.pixelSize + 2.5 + 4
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
    Item { width: 1; height: 24 }
    GlassCard {
        width: parent.width
        height: steps.implicitHeight
        radius: Radius.m

        Column {
            id: steps
            width: parent.width

            Item {
                width: parent.width
                height: crumbs.implicitHeight + 24
                PathCrumbs {
                    id: crumbs
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    pane: root.pane
                }
            }
            Rectangle { width: parent.width; height: 1; color: Surface.hairline }
            StepRow { number: 1; text: PermissionStepRules.goTo(root.pane) }
            StepRow { number: 2; text: Copy.text("permission.turnOn", [root.productName]); bottomGap: 6 }
            Note { text: Copy.text("permission.notListed", [root.productName]) }
            Note {
                objectName: "stuckNote"
                text: root.stuckNote
                shown: root.stuckNote !== ""
            }
        }
    }
    Item { width: 1; height: 16 }
    Item {
        width: parent.width
        height: Math.max(status.implicitHeight, buttons.implicitHeight)

        PermissionStatus {
            id: status
            objectName: "status"
            anchors.verticalCenter: parent.verticalCenter
            granted: root.granted
            anim: root.animates ? root.anim : null
        }
        Row {
            id: buttons
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: Space.m

            // Fades in and out as a whole: the button's own opacity tells pressed and disabled.
            Item {
                readonly property bool shown: PermissionStepRules.showsReopen(
                                                  root.reopen !== null && root.reopen !== undefined, root.granted)
                width: reopenButton.implicitWidth
                height: reopenButton.implicitHeight
                opacity: shown ? 1 : 0
                visible: opacity > 0
                MotionBehavior on opacity { timing: root.anim; offscreen: root.Environment.offscreen }

                PillButton {
                    id: reopenButton
                    objectName: "reopenButton"
                    anchors.fill: parent
                    enabled: parent.shown
                    large: true
                    text: Copy.text("permission.quitReopen")
                    onClicked: root.reopen()
                }
            }
            PillButton {
                objectName: "openButton"
                large: true
                prominent: PermissionStepRules.openProminent(root.granted)
                prominenceAnim: root.animates ? root.anim : null
                text: Copy.text("permission.open")
                onClicked: if (root.open) root.open()
            }
        }
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: PermissionStepRules.returnOpens(root.returnOpens, root.granted)
        onActivated: if (root.open) root.open()
    }

    component StepRow: Row {
        id: row
        property int number
        property string text
        property real bottomGap: 0

        x: 16
        width: root.width - 32
        topPadding: 12
        bottomPadding: bottomGap
        spacing: 10

        Rectangle {
            width: 16
            height: 16
            radius: Radius.s
            color: Surface.tint(root.Environment.accentTop, 0.16)
            y: Math.round((stepText.font.pixelSize * 1.3 - 16) / 2)
            Text {
                anchors.centerIn: parent
                text: row.number
                font: Fonts.roundedSemibold12
                color: root.Environment.accentInk
            }
        }
        Text {
            id: stepText
            width: row.width - 26
            text: row.text
            textFormat: Text.PlainText
            font: Fonts.regular13
            color: Ink.primary
            wrapMode: Text.Wrap
        }
    }

    component Note: Text {
        property bool shown: true

        x: 42
        width: root.width - 42 - 16
        topPadding: 0
        bottomPadding: 12
        visible: opacity > 0
        opacity: shown ? 1 : 0
        height: shown ? implicitHeight : 0
        font: Fonts.regular11p5
        color: Ink.tertiary
        textFormat: Text.PlainText
        wrapMode: Text.Wrap

        MotionBehavior on opacity { timing: root.anim; offscreen: root.Environment.offscreen }
        MotionBehavior on height { timing: root.anim; offscreen: root.Environment.offscreen }
    }
}
