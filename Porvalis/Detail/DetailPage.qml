import QtQuick
import QtQuick.Controls
import QtQuick.Shapes as Shapes
import Qt5Compat.GraphicalEffects
import KestrinUI
import Porvalis

// One app's page: its icon, name and actions, four facts, What's New, what it does, screenshots
// and links, tinted with the app's accent over a glow fixed to the top left. Draws nothing while
// the model has no card for `appId`. Holds the keys: Return acts as the main control, Esc closes
// the viewer or else leaves the page, the arrows step through the open viewer.
FocusScope {
    id: page

    property QtObject model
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
            if (page.model.shot >= 0) page.model.shot = -1
            else page.model.detail = ""
            event.accepted = true
            break
        case Qt.Key_Left:
        case Qt.Key_Right:
            event.accepted = detail.step(event.key === Qt.Key_Left ? -1 : 1)
            break
        }
    }

    // The accent's glow, laid out in the scroll view's frame so it stays while the page scrolls,
    // fading in over the first eighth of the height.
    Item {
        id: glowFrame
        objectName: "glow"
        anchors.fill: scroll
        visible: false
        Shapes.Shape {
            anchors.fill: parent
            Shapes.ShapePath {
                strokeWidth: -1
                fillGradient: Shapes.RadialGradient {
                    centerX: glowFrame.width * 0.22
                    centerY: glowFrame.height * 0.22
                    centerRadius: 380
                    focalX: centerX
                    focalY: centerY
                    focalRadius: 4
                    GradientStop {
                        position: 0
                        color: Qt.rgba(page.Environment.accentTop.r, page.Environment.accentTop.g,
                                       page.Environment.accentTop.b, page.glowStrength)
                    }
                    GradientStop { position: 1; color: "transparent" }
                }
                PathLine { x: glowFrame.width; y: 0 }
                PathLine { x: glowFrame.width; y: glowFrame.height }
                PathLine { x: 0; y: glowFrame.height }
                PathLine { x: 0; y: 0 }
            }
        }
    }
    Rectangle {
        id: glowMask
        anchors.fill: scroll
        visible: false
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.125; color: "black" }
            GradientStop { position: 1; color: "black" }
        }
    }
    OpacityMask {
        anchors.fill: scroll
        source: glowFrame
        maskSource: glowMask
        Accessible.ignored: true
    }

    Flickable {
        id: scroll
        objectName: "detailScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }

        Column {
            id: column
            objectName: "detailColumn"
            width: Math.min(scroll.width, 760)
            x: (scroll.width - width) / 2
            padding: 28
            spacing: 24

            readonly property real inner: width - 2 * padding

            Row {
                objectName: "detailHeader"
                width: column.inner
                spacing: 24

                AppIconView {
                    id: icon
                    accent: detail.row.accent ?? ""
                    name: detail.row.name ?? ""
                    installed: detail.row.installed ?? ""
                    size: 96
                }
                Column {
                    width: parent.width - icon.width - parent.spacing
                    spacing: 8

                    Text {
                        objectName: "detailName"
                        width: parent.width
                        text: detail.row.name ?? ""
                        textFormat: Text.PlainText
                        font: Fonts.roundedBold26
                        color: Ink.primary
                        wrapMode: Text.Wrap
                    }
                    Text {
                        objectName: "detailLine"
                        width: parent.width
                        text: detail.row.line ?? ""
                        textFormat: Text.PlainText
                        font.family: Fonts.regular13.family
                        font.pixelSize: 15
                        color: Ink.secondary
                        wrapMode: Text.Wrap
                    }
                    Row {
                        objectName: "actionRow"
                        topPadding: 8
                        spacing: 8
                        MainControl {
                            objectName: "detailMainControl"
                            anchors.verticalCenter: parent.verticalCenter
                            cardId: page.appId
                            look: card.largeControl
                            act: id => card.primaryAction(id)
                        }
                        PillButton {
                            objectName: "removeButton"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: detail.sections.manage ?? false
                            large: true
                            text: detail.texts.remove
                            onClicked: detail.requestRemove()
                        }
                        PillButton {
                            objectName: "revealButton"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: detail.sections.manage ?? false
                            large: true
                            text: detail.texts.showInFinder
                            onClicked: detail.reveal(detail.row.installed)
                        }
                    }
                    StateLine {
                        objectName: "detailStateLine"
                        width: parent.width
                        text: card.stateLine
                        warning: card.warning
                        justInstalled: false
                        font: Fonts.regular13
                    }
                    Row {
                        objectName: "failureLine"
                        visible: detail.detailLine !== ""
                        width: parent.width
                        topPadding: 2
                        spacing: 8
                        Text {
                            id: failureText
                            objectName: "failureText"
                            width: Math.min(implicitWidth, parent.width - (failureReveal.visible ? failureReveal.width + 8 : 0))
                            text: detail.detailLine
                            textFormat: Text.PlainText
                            font: Fonts.regular13
                            color: Ink.primary
                            wrapMode: Text.Wrap
                        }
                        PillButton {
                            id: failureReveal
                            objectName: "failureReveal"
                            visible: detail.failureReveal !== ""
                            text: detail.texts.showInFinder
                            onClicked: detail.reveal(detail.failureReveal)
                        }
                    }
                }
            }

            GlassCard {
                objectName: "facts"
                width: column.inner
                height: facts.height + 32
                radius: 14
                Row {
                    id: facts
                    y: 16
                    width: parent.width
                    Repeater {
                        model: detail.facts
                        delegate: Row {
                            id: fact
                            required property var modelData
                            required property int index
                            width: facts.width / Math.max(detail.facts.length, 1)
                            Rectangle {
                                visible: fact.index > 0
                                y: 2
                                width: 1
                                height: facts.height - 4
                                color: Surface.hairline
                            }
                            Column {
                                objectName: "fact"
                                width: parent.width - (fact.index > 0 ? 1 : 0)
                                leftPadding: 16
                                rightPadding: 16
                                spacing: 4
                                Accessible.role: Accessible.StaticText
                                Accessible.name: fact.modelData.label + ", " + fact.modelData.value
                                SectionLabel {
                                    text: fact.modelData.label
                                    Accessible.ignored: true
                                }
                                // Shrinks towards 0.85 of its size to stay on one line, then wraps.
                                TextMetrics {
                                    id: oneLine
                                    font: Fonts.roundedSemibold15
                                    text: fact.modelData.value
                                }
                                Text {
                                    objectName: "factValue"
                                    readonly property real full: Fonts.roundedSemibold15.pixelSize
                                    width: parent.width - 32
                                    text: fact.modelData.value
                                    textFormat: Text.PlainText
                                    font.family: Fonts.roundedSemibold15.family
                                    font.weight: Fonts.roundedSemibold15.weight
                                    font.pixelSize: oneLine.advanceWidth <= width ? full
                                        : Math.max(full * 0.85, full * width / oneLine.advanceWidth)
                                    color: Ink.primary
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                    Accessible.ignored: true
                                }
                            }
                        }
                    }
                }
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

    Loader {
        objectName: "viewerLoader"
        anchors.fill: scroll
        active: page.model !== null && page.model.shot >= 0
        sourceComponent: ShotViewer {
            objectName: "shotViewer"
            shots: detail.images
            index: page.model.shot
            set: index => page.model.shot = index
            closeName: detail.texts.closeShot
        }
    }
}
