import QtQuick
import QtQuick.Controls
import KestrinUI
import Porvalis

// One app's page: its icon, name and actions, four facts, What's New, what it does, screenshots
// and links, tinted with the app's accent over a glow fixed to the top left. Draws nothing while
// the model has no card for `appId`. Holds the keys: Return acts as the main control, Esc closes
// the viewer or else leaves the page, the arrows step through the open viewer.
FocusScope {
    id: page

    required property PorvalisModel model
    property string appId

    property bool historyOpen: false
    // False until the page has set the history it starts with, so that start does not animate.
    property bool settled: false

    readonly property alias source: detail
    readonly property real glowStrength: DesktopLook.dark ? 0.14 : 0.10

    visible: detail.present
    focus: true
    Environment.accent: Accent.forPair(detail.row.accent ?? "")

    // Catalog links go through the window's system calls, which let only web pages and mail to
    // the support address on.
    function openLink(url) {
        page.Environment.macCalls.open(url)
    }

    DetailSource {
        id: detail
        model: page.model
        appId: page.appId
        dark: DesktopLook.dark
    }
    TileSource {
        id: card
        model: page.model
        cardId: page.appId
    }
    PageRules {
        id: rules
        model: page.model
    }

    // Each app's page starts with its history closed, or open at once when the environment asks,
    // and takes the keyboard.
    function start() {
        page.settled = false
        page.historyOpen = page.Environment.whatsNewOpenAtStart
        page.settled = true
        if (page.visible) page.forceActiveFocus()
    }
    Component.onCompleted: start()
    onAppIdChanged: start()
    onVisibleChanged: if (page.visible) page.forceActiveFocus()

    Keys.onPressed: event => {
        if (!detail.present) return
        switch (event.key) {
        case Qt.Key_Return:
        case Qt.Key_Enter:
            detail.primaryAction()
            event.accepted = true
            break
        case Qt.Key_Escape:
            event.accepted = rules.stepBack()
            break
        case Qt.Key_Left:
        case Qt.Key_Right:
            event.accepted = detail.step(event.key === Qt.Key_Left ? -1 : 1)
            break
        }
    }

    AccentGlow {
        anchors.fill: scroll
        strength: page.glowStrength
    }

    Flickable {
        id: scroll
        objectName: "detailScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // Shown only while the page is taller than the view, as a bar that cannot move is noise.
        ScrollBar.vertical: ScrollBar {
            objectName: "detailScrollBar"
            policy: scroll.contentHeight > scroll.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        Column {
            id: column
            objectName: "detailColumn"
            width: Math.min(scroll.width, 760)
            x: (scroll.width - width) / 2
            padding: 28
            spacing: Space.xxl

            readonly property real inner: width - 2 * padding

            DetailHeader {
                objectName: "detailHeader"
                width: column.inner
                appId: page.appId
                source: detail
                cardSource: card
            }

            FactsCard {
                objectName: "facts"
                width: column.inner
                source: detail
            }

            WhatsNewBlock {
                objectName: "whatsNewAbove"
                visible: detail.sections.whatsNewAbove ?? false
                width: column.inner
                source: detail
                historyOpen: page.historyOpen
                animates: page.settled
                openLink: url => page.openLink(url)
                onToggle: page.historyOpen = !page.historyOpen
            }
            WhatItDoes {
                objectName: "whatItDoes"
                visible: detail.sections.whatItDoes ?? false
                width: column.inner
                source: detail
            }
            ShotStrip {
                objectName: "shots"
                visible: detail.sections.shots ?? false
                width: column.inner
                source: detail
                model: page.model
            }
            WhatsNewBlock {
                objectName: "whatsNewBelow"
                visible: detail.sections.whatsNewBelow ?? false
                width: column.inner
                source: detail
                historyOpen: page.historyOpen
                animates: page.settled
                openLink: url => page.openLink(url)
                onToggle: page.historyOpen = !page.historyOpen
            }
            LinkBlock {
                objectName: "links"
                width: column.inner
                source: detail
                openLink: url => page.openLink(url)
            }
        }
    }
    FocusInView {
        flickable: scroll
    }

    Loader {
        objectName: "viewerLoader"
        anchors.fill: scroll
        active: page.model !== null && page.model.shot >= 0
        sourceComponent: ShotViewer {
            objectName: "shotViewer"
            shots: detail.images
            index: page.model.shot
            set: index => page.model.shot = index
            closeName: HubCopy.text("detail.closeShot")
        }
    }
}
