import QtQuick
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import KestrinUI

// Presents `pending` while it holds a confirmation: as a window-modal dialog, or with `inPlace`
// over the view it fills, on a dim layer that takes every click and does nothing with it. Each
// confirmation (by id) is a presentation of its own. Place it as the last child of the view,
// filling it. It never reads the count: only `ask` does.
Item {
    id: root

    required property PendingConfirm pending
    property bool inPlace: false

    readonly property var anim: Motion.timing("brief", root.Environment.reduceMotion)

    anchors.fill: parent

    Presentations {
        anchors.fill: parent
        current: root.pending.shown ? root.pending.id : ""
        capture: () => ({title: root.pending.title, line: root.pending.line, button: root.pending.button,
                         returnConfirms: root.pending.returnConfirms})
        // The dialog comes and goes with its window's own motion; the in-place card fades.
        anim: root.inPlace && !root.Environment.offscreen ? root.anim : null

        delegate: Item {
            id: shownConfirm

            property var presentation: null
            readonly property string confirmId: presentation ? presentation.key : ""
            readonly property var values: presentation ? presentation.values : ({})
            readonly property bool leaving: presentation ? presentation.leaving : false

            Loader {
                active: !root.inPlace && !shownConfirm.leaving
                sourceComponent: T.Dialog {
                    id: dialog
                    objectName: "confirmDialog"
                    parent: T.Overlay.overlay
                    modal: true
                    closePolicy: T.Popup.NoAutoClose
                    anchors.centerIn: parent
                    padding: 0
                    implicitWidth: implicitContentWidth
                    implicitHeight: implicitContentHeight
                    background: null
                    T.Overlay.modal: Component {
                        Rectangle { color: Surface.scrim }
                    }
                    contentItem: ConfirmSheet {
                        title: shownConfirm.values.title ?? ""
                        line: shownConfirm.values.line ?? ""
                        button: shownConfirm.values.button ?? ""
                        returnConfirms: shownConfirm.values.returnConfirms ?? false
                        onCancelled: root.pending.dismiss()
                        onConfirmed: root.pending.confirm()
                    }
                    Component.onCompleted: open()
                    // Closed by anything else: the confirmation ends without running.
                    onClosed: if (root.pending.id === shownConfirm.confirmId) root.pending.dismiss()
                }
            }

            Item {
                id: stack
                objectName: "inPlace"
                visible: root.inPlace
                width: root.width
                height: root.height
                Accessible.role: Accessible.Dialog
                Accessible.name: shownConfirm.values.title ?? ""

                Rectangle {
                    objectName: "dim"
                    anchors.fill: parent
                    color: Surface.scrim
                    Accessible.ignored: true
                    MouseArea {
                        anchors.fill: parent
                        acceptedButtons: Qt.AllButtons
                        hoverEnabled: true
                        onWheel: wheel => wheel.accepted = true
                    }
                }
                // The card's outline, its mask.
                Rectangle {
                    id: cardShape
                    anchors.fill: card
                    radius: Radius.l
                    color: Surface.mask
                    visible: false
                }
                // Only outside the card: the card lets the desktop through, and must not let its
                // shadow through.
                RoundedShadow {
                    objectName: "cardShadow"
                    anchors.fill: card
                    corner: Radius.l
                    level: Shadow.Dialog
                    hollow: true
                }
                Item {
                    id: card
                    anchors.centerIn: parent
                    width: sheet.implicitWidth
                    height: sheet.implicitHeight
                    layer.enabled: !root.Environment.offscreen
                    layer.effect: OpacityMask { maskSource: cardShape }
                    ConfirmSheet {
                        id: sheet
                        objectName: "sheet"
                        anchors.fill: parent
                        enabled: root.inPlace
                        title: shownConfirm.values.title ?? ""
                        line: shownConfirm.values.line ?? ""
                        button: shownConfirm.values.button ?? ""
                        returnConfirms: shownConfirm.values.returnConfirms ?? false
                        onCancelled: root.pending.dismiss()
                        onConfirmed: root.pending.confirm()
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: Radius.l
                        color: "transparent"
                        border.width: 1
                        border.color: Surface.cardStroke
                    }
                }
            }
        }
    }
}
