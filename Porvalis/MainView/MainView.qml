import QtQuick
import KestrinUI
import Porvalis

// The main window's whole content over the window backdrop: the header, then the card grid or the
// detail page of the app in the model's `detail`, then the bottom bar, with the model's pending
// confirmation above it all. Every change of `detail`, whoever writes it, switches the pages here:
// the grid slides out to the leading edge as the page comes in from the trailing edge and back,
// both fading, on the snappy spring; with reduced motion they only fade, 0.15 s. A link or folder
// that no program opened is told in a notice above the bottom bar, over either page. Esc closes
// what lies on top, one step a press: the notice, else the screenshot viewer, else the detail page.
// Every link below opens through the environment's system calls, which are the model's. The grid
// takes the focus the view is given.
FocusScope {
    id: view

    required property PorvalisModel model

    readonly property url detailPageUrl: Qt.resolvedUrl("../Detail/DetailPage.qml")
    // 0 shows the grid, 1 the detail page; between them both are drawn.
    property real progress: rules.showsDetail ? 1 : 0
    // The app whose page is shown, kept while the page slides out.
    property string shownDetail
    readonly property bool reduceMotion: view.Environment.reduceMotion
    readonly property var switchAnimation: Motion.snappyFor(view.reduceMotion)

    PageRules {
        id: rules
        model: view.model
        onShowsDetailChanged: if (showsDetail) view.shownDetail = view.model.detail
    }
    MainCalls {
        id: mainCalls
        model: view.model
    }
    BarSource {
        id: bar
        model: view.model
    }

    Environment.macCalls: mainCalls.calls

    Component.onCompleted: if (rules.showsDetail) view.shownDetail = view.model.detail

    // The detail page's types, loaded in the background half a second after the view is made, when
    // the window has shown its first frame, so the page's first opening does not wait for them. The
    // view owns the component, which keeps them loaded.
    Timer {
        interval: 500
        running: true
        onTriggered: Qt.createComponent(view.detailPageUrl, Component.Asynchronous, view)
    }
    Connections {
        target: view.model
        // Another app's page in place of the one shown: no switch, the page follows.
        function onDetailChanged() {
            if (rules.showsDetail) view.shownDetail = view.model.detail
        }
    }

    Behavior on progress {
        enabled: !view.Environment.offscreen
        NumberAnimation {
            id: pageSwitch
            objectName: "pageSwitch"
            duration: view.switchAnimation.duration
            easing: view.switchAnimation.easing
        }
    }

    Backdrop {
        anchors.fill: parent
    }

    Header {
        id: header
        objectName: "header"
        anchors { top: parent.top; left: parent.left; right: parent.right }
        height: 64
        model: view.model
        onDetail: rules.onDetail
    }

    Item {
        id: content
        objectName: "content"
        anchors { top: header.bottom; left: parent.left; right: parent.right; bottom: footer.top }
        clip: true

        Loader {
            id: grid
            objectName: "gridPage"
            width: content.width
            height: content.height
            x: view.reduceMotion ? 0 : -view.progress * content.width
            opacity: Math.max(0, 1 - view.progress)
            // Made anew at each return, and kept while it slides out.
            active: !rules.showsDetail || pageSwitch.running
            visible: active
            focus: !rules.showsDetail
            // Sized as it is made, so that its list makes the rows in view as it completes, before
            // the window's first polish.
            sourceComponent: GridArea {
                width: content.width
                height: content.height
                model: view.model
                focus: true
            }
        }
        Loader {
            id: detail
            objectName: "detailPage"
            width: content.width
            height: content.height
            x: view.reduceMotion ? 0 : (1 - view.progress) * content.width
            opacity: Math.min(1, Math.max(0, view.progress))
            active: rules.showsDetail || pageSwitch.running
            visible: active
            focus: rules.showsDetail
            // Made from its file, whose types load when the page first opens rather than before the
            // window's first frame (they pull in the effects module the screenshots use).
            // Without a source while inactive, so activating never makes a page without its model.
            function load() {
                if (active) setSource(view.detailPageUrl, { model: view.model, appId: view.shownDetail })
                else setSource("")
            }
            onActiveChanged: load()
            Component.onCompleted: load()
        }
        Binding {
            target: detail.item
            property: "appId"
            value: view.shownDetail
            when: detail.item !== null
        }
    }

    BottomBar {
        id: footer
        objectName: "bottomBar"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        line: bar.line
        button: bar.button
        press: () => bar.press()
    }

    OpenNotice {
        id: notice
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 72 }
        width: Math.min(implicitWidth + 60, parent.width - 48)
    }

    Confirmations {
        model: view.model
    }

    // One window shortcut, so a press takes one step wherever the focus is.
    Shortcut {
        sequence: "Escape"
        context: Qt.WindowShortcut
        enabled: notice.active || rules.onDetail || (view.model !== null && view.model.shot >= 0)
        onActivated: {
            if (notice.active) OpenNotices.dismiss()
            else rules.stepBack()
        }
    }
}
