import QtQuick
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects
import KestrinUI

// Dashes (`size` long, `gap` apart, butt ends) along the caller's route that travel 20 points a
// second while `running`, in a shown window without reduced motion; stopped they stand still, and
// running again starts them from phase 0. `route(width, height)` gives the path as SVG path text in
// the view's own y-down space. The line is `lineWidth` wide, or `size` when not given. Both ends
// fade over 18 % of the width, also off screen, where the dashes never travel. The dashes move 30
// times a second.
Item {
    id: root

    property color color: Ink.secondary
    property bool running: false
    property real size: 6
    property real gap: 18
    property var lineWidth: undefined
    property var route: (width, height) => ""

    readonly property real resolvedWidth: FlowRule.lineWidthOf(root.lineWidth, root.size)
    readonly property bool effects: GraphicsInfo.api !== GraphicsInfo.Software
    readonly property real phase: path.dashOffset

    Accessible.ignored: true

    function update() {
        const view = marching.item
        if (!view)
            return
        switch (FlowRule.stepOf(view.loop !== null, root.running)) {
        case "start":
            // The period is fixed when the flow starts.
            flow.span = FlowRule.periodOf(root.size, root.gap) / root.resolvedWidth
            flow.duration = FlowRule.periodMsOf(root.size, root.gap)
            view.loop = flow
            break
        case "stop":
            view.loop = null
            break
        }
    }
    onRunningChanged: update()

    // One period of the pattern a loop, counted in line widths as the dashes are.
    SteppedLoop {
        id: flow
        property real span: 0
    }
    Loader {
        id: marching
        anchors.fill: parent
        active: !root.Environment.offscreen
        sourceComponent: LoopLayerView {
            reduceMotion: root.Environment.reduceMotion
        }
        onLoaded: root.update()
    }

    Item {
        id: stream
        anchors.fill: parent
        layer.enabled: root.effects
        layer.effect: OpacityMask { maskSource: fade }

        Shape {
            anchors.fill: parent
            antialiasing: true

            ShapePath {
                id: path
                strokeColor: root.color
                strokeWidth: root.resolvedWidth
                fillColor: "transparent"
                capStyle: ShapePath.FlatCap
                joinStyle: ShapePath.MiterJoin
                miterLimit: 10
                strokeStyle: ShapePath.DashLine
                dashPattern: FlowRule.patternOf(root.size, root.gap, root.resolvedWidth)
                dashOffset: -flow.progress * flow.span
                PathSvg { path: root.route(root.width, root.height) }
            }
        }
    }

    Rectangle {
        id: fade
        anchors.fill: parent
        visible: false
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: FlowRule.fadeShare; color: Surface.mask }
            GradientStop { position: 1 - FlowRule.fadeShare; color: Surface.mask }
            GradientStop { position: 1; color: "transparent" }
        }
    }
}
