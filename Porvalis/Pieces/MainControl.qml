import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import KestrinUI
import Porvalis

// A card's one button: Install, Open, Update, Try Again, a progress ring that stops the job, or
// nothing at all. A press never acts on what it showed: `act(cardId)` lets the model decide.
Item {
    id: root

    property string cardId
    property mainControlSpec spec
    // Called with `cardId` on every press: the model's primary action.
    property var act: null

    readonly property Item button: pill.active ? pill.item : (ring.active ? ring.item : null)

    implicitWidth: button ? button.implicitWidth : 0
    implicitHeight: button ? button.implicitHeight : 0
    visible: root.spec.kind !== "none"

    function press() {
        if (root.act) root.act(root.cardId)
    }

    Loader {
        id: pill
        active: root.spec.kind !== "ring" && root.spec.kind !== "none"
        sourceComponent: PillButton {
            objectName: "mainControlPill"
            text: root.spec.title
            prominent: root.spec.prominent
            large: root.spec.large
            Accessible.name: root.spec.name !== "" ? root.spec.name : text
            onClicked: root.press()
        }
    }
    Loader {
        id: ring
        active: root.spec.kind === "ring"
        sourceComponent: T.Button {
            objectName: "mainControlRing"
            enabled: root.spec.enabled
            implicitWidth: root.spec.ringSize
            implicitHeight: root.spec.ringSize
            padding: 0
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: root.spec.name
            Accessible.description: root.spec.description
            ToolTip.visible: hovered && root.spec.tooltip !== ""
            ToolTip.text: root.spec.tooltip
            ToolTip.delay: 600
            contentItem: ProgressRingView {
                fraction: root.spec.fraction
                stoppable: root.spec.stoppable
                size: root.spec.ringSize
            }
            background: null
            onClicked: root.press()
        }
    }
}
