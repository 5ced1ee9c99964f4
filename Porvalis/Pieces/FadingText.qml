import QtQuick
import KestrinUI

// Plain text of at most two lines (or one, without `wraps`) whose changes cross-fade: Qt 6.4 has
// no counting transition. The first text shows at once, as does a change off screen or with
// reduced motion.
Item {
    id: root

    property string text
    property font font: Fonts.regular13
    property color color: Ink.secondary
    // Off: one line as wide as the text, so the item can take its implicit width.
    property bool wraps: true

    readonly property var anim: Motion.timing("standard", root.Environment.reduceMotion)
    readonly property alias lineCount: current.lineCount
    // The text shown before a change, whichever of the binding and the handler runs first.
    property string shownText

    implicitWidth: current.implicitWidth
    implicitHeight: current.implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: root.text

    Component.onCompleted: shownText = text
    onTextChanged: {
        const before = root.shownText
        root.shownText = root.text
        fade.stop()
        if (anim === null || root.Environment.offscreen || before === "") {
            leaving.opacity = 0
            current.opacity = 1
            current.text = root.text
            return
        }
        leaving.text = before
        current.text = root.text
        fade.start()
    }

    Text {
        id: leaving
        // Unwrapped, a text keeps its own width, so the item's implicit width follows each line.
        width: root.wraps ? root.width : undefined
        opacity: 0
        font: root.font
        color: root.color
        textFormat: Text.PlainText
        wrapMode: root.wraps ? Text.Wrap : Text.NoWrap
        maximumLineCount: 2
        elide: Text.ElideRight
        Accessible.ignored: true
    }
    Text {
        id: current
        objectName: "fadingTextCurrent"
        width: root.wraps ? root.width : undefined
        text: root.text
        font: root.font
        color: root.color
        textFormat: Text.PlainText
        wrapMode: root.wraps ? Text.Wrap : Text.NoWrap
        maximumLineCount: 2
        elide: Text.ElideRight
        Accessible.ignored: true
    }
    ParallelAnimation {
        id: fade
        NumberAnimation { target: leaving; property: "opacity"; from: 1; to: 0; duration: root.anim ? root.anim.duration : 0; easing: root.anim ? root.anim.easing : Motion.brief.easing }
        NumberAnimation { target: current; property: "opacity"; from: 0; to: 1; duration: root.anim ? root.anim.duration : 0; easing: root.anim ? root.anim.easing : Motion.brief.easing }
    }
}
