import QtQuick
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
    // From its file, so that the ring's types load only when one shows.
    Loader {
        id: ring
        active: root.look.kind === "ring"
        Component.onCompleted: setSource(Qt.resolvedUrl("MainControlRing.qml"), { control: root })
    }
}
