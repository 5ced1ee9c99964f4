import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import KestrinUI
import Porvalis

// The app's screenshots for the appearance, side by side, each 460 wide with its caption; a click
// opens it in the viewer (the model's `shot`).
Column {
    id: root

    property var source                // the page's DetailSource
    required property PorvalisModel model
    // Each place's picture height as last drawn. A change of look brings new pictures, which load
    // a moment later: meanwhile each place keeps its height, so the page does not shrink under
    // the reader and lose where they had scrolled.
    property var drawnHeights: []

    spacing: Space.m

    // Another app's pictures owe nothing to these.
    Connections {
        target: root.source
        function onAppIdChanged() { root.drawnHeights = [] }
    }

    SectionLabel {
        text: HubCopy.text("detail.screenshots")
    }
    Flickable {
        id: strip
        objectName: "shotStrip"
        width: root.width
        // Room below the pictures for the scroll bar.
        height: row.height + 8 + bar.height
        contentWidth: row.width
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.horizontal: ScrollBar {
            id: bar
            policy: strip.contentWidth > strip.width ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }

        Row {
            id: row
            spacing: Space.l
            Repeater {
                model: root.source ? root.source.images : []
                delegate: AbstractButton {
                    id: thumb
                    required property var modelData
                    required property int index
                    objectName: "thumbnail"
                    hoverEnabled: false
                    padding: 0
                    text: modelData.caption
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.caption
                    onClicked: root.model.shot = index
                    contentItem: Column {
                        spacing: Space.s
                        Item {
                            width: 460
                            height: picture.status === Image.Ready && picture.implicitWidth > 0
                                    ? 460 * picture.implicitHeight / picture.implicitWidth
                                    : (root.drawnHeights[thumb.index] ?? 0)
                            onHeightChanged: {
                                if (picture.status === Image.Ready)
                                    root.drawnHeights[thumb.index] = height
                            }
                            Image {
                                id: picture
                                objectName: "thumbnailImage"
                                anchors.fill: parent
                                source: thumb.modelData.source
                                fillMode: Image.PreserveAspectFit
                                asynchronous: true
                                smooth: true
                                mipmap: true
                                visible: false
                            }
                            Rectangle {
                                id: corners
                                anchors.fill: parent
                                radius: Radius.m
                                visible: false
                            }
                            OpacityMask {
                                anchors.fill: parent
                                source: picture
                                maskSource: corners
                            }
                            Rectangle {
                                anchors.fill: parent
                                radius: Radius.m
                                color: "transparent"
                                border.width: 1
                                border.color: Surface.hairline
                            }
                        }
                        Text {
                            text: thumb.modelData.caption
                            textFormat: Text.PlainText
                            font: Fonts.regular11p5
                            color: Ink.secondary
                        }
                    }
                }
            }
        }
    }
}
