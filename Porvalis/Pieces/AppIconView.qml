import QtQuick
import KestrinUI
import Porvalis

// An app's icon in a square of `size`: its installed copy's icon, else the one shipped for its
// accent, else a tile in its accent's colours with the first letter of its name, also when the
// copy's icon gives no picture. Decorative. Reads nothing of the copy on this thread.
Item {
    id: root

    property string accent
    property string name
    property bool installed     // an installed copy counts
    property string icon        // its icon file as the scan found it (AppIcons.shownIcon), empty for none
    property real size: 64

    readonly property appIconChoice choice: AppIcons.choose(accent, name, installed, icon)
    readonly property var geometry: PieceGeometry.placeholder(size)

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Image {
        id: image
        objectName: "iconImage"
        anchors.fill: parent
        visible: root.choice.source !== "" && status !== Image.Error
        source: root.choice.source
        sourceSize: Qt.size(root.size * Screen.devicePixelRatio, root.size * Screen.devicePixelRatio)
        smooth: true
        mipmap: true
        fillMode: Image.Stretch
        cache: false
    }
    // Made only while no image stands for the app.
    Loader {
        active: !image.visible
        sourceComponent: Rectangle {
            objectName: "placeholder"
            x: root.geometry.x
            y: root.geometry.y
            width: root.geometry.width
            height: root.geometry.height
            radius: root.geometry.radius
            gradient: Gradient {
                GradientStop { position: 0; color: root.choice.top }
                GradientStop { position: 1; color: root.choice.bottom }
            }
            Text {
                objectName: "placeholderLetter"
                anchors.centerIn: parent
                text: root.choice.letter
                textFormat: Text.PlainText
                font.family: Fonts.roundedBold24.family
                font.bold: true
                font.pixelSize: Math.max(1, root.geometry.letter)
                color: Ink.placeholderLetter
            }
        }
    }
}
