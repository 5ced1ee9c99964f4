import QtQuick
import QtQuick.Shapes
import KestrinUI

// A drop zone for files: the empty-state block (symbol, title, the help line or, after a refused
// drop, the refusal) in a dashed rounded frame that lights up in the accent while files hover. Only
// drags that carry local files are taken; the drop is accepted at once and handed to `drop`
// afterwards. `action` is an optional {title, run}.
Item {
    id: root

    required property FileDrop drop
    property string symbol
    property string title
    property string line
    property string refusal
    property var action: null

    readonly property bool lit: drop.targeted
    readonly property real borderWidth: lit ? 2 : 1.5

    implicitWidth: block.implicitWidth
    implicitHeight: block.implicitHeight

    Rectangle {
        objectName: "fill"
        anchors.fill: parent
        radius: Radius.xl
        color: root.lit ? Surface.tint(root.Environment.accentTop, 0.08) : "transparent"
    }

    EmptyState {
        id: block
        anchors.centerIn: parent
        width: parent.width
        symbol: root.symbol
        title: root.title
        line: root.drop.refused ? root.refusal : root.line
        action: root.action
        prominent: true
    }

    Shape {
        id: border
        objectName: "border"
        anchors.fill: parent
        antialiasing: true
        Accessible.ignored: true

        readonly property real inset: root.borderWidth / 2
        readonly property real r: 24 - inset
        readonly property real edgeRight: width - inset
        readonly property real edgeBottom: height - inset

        ShapePath {
            id: outline
            strokeWidth: root.borderWidth
            strokeColor: root.lit ? root.Environment.accentTop
                                  : Surface.tint(Ink.tertiary, Ink.tertiary.a * 0.5)
            fillColor: "transparent"
            strokeStyle: ShapePath.DashLine
            dashPattern: root.drop.dashPattern(root.borderWidth)
            dashOffset: 0
            capStyle: ShapePath.FlatCap
            joinStyle: ShapePath.MiterJoin
            miterLimit: 10
            startX: border.inset + border.r
            startY: border.inset

            PathLine { x: border.edgeRight - border.r; y: border.inset }
            PathArc { x: border.edgeRight; y: border.inset + border.r; radiusX: border.r; radiusY: border.r }
            PathLine { x: border.edgeRight; y: border.edgeBottom - border.r }
            PathArc { x: border.edgeRight - border.r; y: border.edgeBottom; radiusX: border.r; radiusY: border.r }
            PathLine { x: border.inset + border.r; y: border.edgeBottom }
            PathArc { x: border.inset; y: border.edgeBottom - border.r; radiusX: border.r; radiusY: border.r }
            PathLine { x: border.inset; y: border.inset + border.r }
            PathArc { x: border.inset + border.r; y: border.inset; radiusX: border.r; radiusY: border.r }
        }
    }

    DropArea {
        id: area
        objectName: "dropArea"
        anchors.fill: parent
        keys: ["text/uri-list"]

        function carriesFiles(drag) {
            return drag.hasUrls && root.drop.carriesFiles(drag.urls)
        }

        onEntered: drag => {
            if (!carriesFiles(drag)) {
                drag.accepted = false
                return
            }
            root.drop.targeted = true
        }
        onExited: root.drop.targeted = false
        onDropped: drop => {
            root.drop.targeted = false
            if (!carriesFiles(drop)) return
            const urls = drop.urls.slice()
            drop.acceptProposedAction()
            Qt.callLater(() => root.drop.load(urls))
        }
    }
}
