import QtQuick
import KestrinUI
import Porvalis

// One app's page: its name until the page's sections fill it.
Item {
    id: page

    property QtObject model
    property string appId

    CardList {
        id: cards
        source: page.model
    }

    Text {
        objectName: "detailName"
        anchors { top: parent.top; left: parent.left; margins: Space.xl }
        text: cards.card(page.appId).name ?? ""
        textFormat: Text.PlainText
        font: Fonts.roundedBold26
        color: Ink.primary
    }
}
