import QtQuick
import Qt5Compat.GraphicalEffects
import KestrinUI

// One screenshot large over a dimmed backdrop. A click anywhere closes it; outside the list's
// range only the backdrop shows. Keys are the page's: this view takes none.
Item {
    id: root

    property var shots: []             // [{source, caption}]
    property int index: -1
    property var set: null             // called with a new index, or -1 to close
    property string closeName          // the accessible close action's name

    readonly property bool inRange: root.index >= 0 && root.index < root.shots.length
    readonly property var shot: root.inRange ? root.shots[root.index] : ({})

    function close() {
        if (root.set) root.set(-1)
    }

    Accessible.role: Accessible.Dialog
    Accessible.name: root.shot.caption ?? ""

    Rectangle {
        objectName: "shotBackdrop"
        anchors.fill: parent
        color: Surface.viewerScrim
    }
    TapHandler {
        onTapped: root.close()
    }

    Column {
        objectName: "shotLarge"
        visible: root.inRange
        anchors.fill: parent
        anchors.margins: 40
        spacing: Space.m
        Accessible.role: Accessible.Graphic
        Accessible.name: root.shot.caption ?? ""

        Item {
            width: parent.width
            height: parent.height - caption.height - parent.spacing
            Image {
                id: picture
                objectName: "shotImage"
                anchors.fill: parent
                source: root.shot.source ?? ""
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                smooth: true
                mipmap: true
                visible: false
            }
            // The painted picture's own rectangle, for the corners and the shadow.
            Rectangle {
                id: corners
                anchors.centerIn: parent
                width: picture.paintedWidth
                height: picture.paintedHeight
                radius: Radius.m
                visible: false
            }
            Shadow {
                level: Shadow.Viewer
                anchors.fill: corners
                source: corners
            }
            OpacityMask {
                anchors.fill: corners
                source: ShaderEffectSource {
                    sourceItem: picture
                    sourceRect: Qt.rect((picture.width - picture.paintedWidth) / 2,
                                        (picture.height - picture.paintedHeight) / 2,
                                        picture.paintedWidth, picture.paintedHeight)
                }
                maskSource: corners
            }
        }
        Text {
            id: caption
            objectName: "shotCaption"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.shot.caption ?? ""
            textFormat: Text.PlainText
            font: Fonts.regular13
            color: Ink.onScrim
            Accessible.ignored: true
        }
    }

    // Assistive technologies close the viewer through this action.
    Item {
        objectName: "shotClose"
        width: 1
        height: 1
        Accessible.role: Accessible.Button
        Accessible.name: root.closeName
        Accessible.onPressAction: root.close()
    }
}
