import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import KestrinUI
import Porvalis

// A card's one button: Install, Open, Update, Try Again, a progress ring that stops the job, or
// nothing at all. A press never acts on what it showed: `act(cardId)` lets the model decide.
// `tabStop` false keeps it out of the Tab chain.
Item {
    id: root

    property string cardId
    property mainControlLook look
    // Called with `cardId` on every press: the model's primary action.
    property var act: null
    property bool tabStop: true

    readonly property Item button: pill.active ? pill.item : (ring.active ? ring.item : null)

    implicitWidth: button ? button.implicitWidth : 0
    implicitHeight: button ? button.implicitHeight : 0
    visible: root.look.kind !== "none"

    function press() {
        if (root.act) root.act(root.cardId)
    }

    Loader {
        id: pill
        active: root.look.kind !== "ring" && root.look.kind !== "none"
        sourceComponent: PillButton {
            objectName: "mainControlPill"
            text: root.look.title
            prominent: root.look.prominent
            large: root.look.large
            focusPolicy: root.tabStop ? Qt.TabFocus : Qt.NoFocus
            Accessible.name: root.look.name !== "" ? root.look.name : text
            onClicked: root.press()
        }
    }
    Loader {
        id: ring
        active: root.look.kind === "ring"
        sourceComponent: T.Button {
            id: ringButton
            objectName: "mainControlRing"
            enabled: root.look.enabled
            implicitWidth: root.look.ringSize
            implicitHeight: root.look.ringSize
            padding: 0
            hoverEnabled: true
            focusPolicy: root.tabStop ? Qt.TabFocus : Qt.NoFocus
            Accessible.role: Accessible.Button
            Accessible.name: root.look.name
            Accessible.description: root.look.description
            ToolTip.visible: hovered && root.look.tooltip !== ""
            ToolTip.text: root.look.tooltip
            ToolTip.delay: 600
            contentItem: ProgressRingView {
                fraction: root.look.fraction
                stoppable: root.look.stoppable
                size: root.look.ringSize
            }
            background: null
            onClicked: root.press()
            ReturnPress {
                button: ringButton
            }
            FocusRing {
                corner: ringButton.width / 2
            }
        }
    }
}
