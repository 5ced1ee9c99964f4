import QtQuick
import KestrinUI
import Porvalis

// The main window's content: until the card views fill it, the names of the model's cards.
Item {
    id: view
    property string productName
    property QtObject model

    Backdrop { anchors.fill: parent }

    Text {
        id: title
        objectName: "productName"
        anchors { top: parent.top; left: parent.left; margins: Space.xl }
        text: view.productName
        textFormat: Text.PlainText
        font: Fonts.roundedBold26
        color: Ink.primary
    }

    ListView {
        objectName: "cards"
        anchors { top: title.bottom; left: parent.left; right: parent.right; bottom: parent.bottom; margins: Space.xl }
        spacing: Space.s
        clip: true
        model: CardList { source: view.model }
        delegate: Text {
            required property string appId
            required property string name
            objectName: "card-" + appId
            text: name
            textFormat: Text.PlainText
            font: Fonts.regular13
            color: Ink.primary
        }
    }
}
