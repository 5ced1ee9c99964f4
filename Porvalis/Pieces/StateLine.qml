import QtQuick
import KestrinUI

// Under an app's name: where it stands, as the card's state line gives it, after the warning
// triangle and the just-installed check when they apply.
Row {
    id: root

    property string text
    property bool warning: false
    property bool justInstalled: false
    property font font: Fonts.regular11p5

    spacing: Space.xs

    Loader {
        objectName: "warningSymbol"
        anchors.verticalCenter: parent.verticalCenter
        active: root.warning
        visible: active
        sourceComponent: SymbolImage {
            name: "exclamationmark.triangle.fill"
            size: 10
            color: Ink.danger
            Accessible.ignored: true
        }
    }
    Loader {
        objectName: "justInstalledCheck"
        anchors.verticalCenter: parent.verticalCenter
        active: root.justInstalled
        visible: active
        sourceComponent: CheckDraw { size: 14 }
    }
    FadingText {
        objectName: "stateText"
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, root.width - x)
        text: root.text
        font: root.font
        color: root.warning ? Ink.primary : Ink.secondary
    }
}
