import QtQuick
import QtQuick.Shapes
import QtQuick.Templates as T
import KestrinUI

// How a piece of work ended, on a heads-up card `width` wide: the outcome's badge, the title
// (up to two lines, or all of it with `wholeTitle`), an optional preview and detail, an optional
// link to the result's folder ({name, open}) and at most two actions ({title, prominent, run}) at
// the trailing edge. Shown in a window, and not off screen, it reads its title out. Texts are the
// caller's, shown as given.
Item {
    id: root

    property int outcome: NoticeOutcome.Done
    property string symbol
    property string title
    // The title in full, on as many lines as it takes, and selectable: it names something the user
    // may copy (a path, an address), and a path in it breaks only between its names
    // (`UnbrokenPaths`). Otherwise at most two lines.
    property bool wholeTitle: false
    property string preview
    property string detail
    property var folder: null
    property var actions: []

    readonly property var keptActions: NoticeOutcome.kept(root.actions)
    readonly property string badgeSymbol: NoticeOutcome.badgeSymbol(root.outcome, root.symbol)
    readonly property bool accented: NoticeOutcome.accented(root.outcome)
    readonly property bool offscreen: root.Environment.offscreen
    readonly property color glowColor: root.Environment.accentTop

    implicitWidth: 360
    implicitHeight: column.implicitHeight + 28
    Accessible.role: Accessible.Grouping
    Accessible.name: root.title

    function announce() {
        if (root.visible && root.Window.window && root.Window.window.visible && !root.offscreen)
            Announcer.say(root.title)
    }
    // Later, so that an environment set just after the card is made is read.
    Component.onCompleted: Qt.callLater(announce)
    onVisibleChanged: if (visible) Qt.callLater(announce)

    // The card's outline in the window's colour under its shadow, then the see-through plate.
    RoundedShadow {
        corner: Radius.l
        level: Shadow.Notice
        fill: Surface.windowBottom
    }

    Item {
        id: plate
        anchors.fill: parent

        HUDBlur {
            id: blur
            objectName: "hudBlur"
            visible: !root.offscreen
            anchors.fill: parent
        }
        Rectangle {
            objectName: "gradient"
            anchors.fill: parent
            radius: Radius.l
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: Surface.tint(Surface.windowTop, root.offscreen ? 1 : 0.82)
                }
                GradientStop {
                    position: 1
                    color: Surface.tint(Surface.windowBottom, root.offscreen ? 1 : 0.9)
                }
            }
        }
        // The accent's light from near the top-leading corner.
        Shape {
            anchors.fill: parent
            ShapePath {
                strokeWidth: -1
                strokeColor: "transparent"
                fillGradient: RadialGradient {
                    centerX: plate.width * 0.08; centerY: 0; centerRadius: 220
                    focalX: centerX; focalY: 0; focalRadius: 2
                    GradientStop {
                        position: 0
                        color: Surface.tint(root.glowColor, DesktopLook.dark ? 0.22 : 0.14)
                    }
                    GradientStop { position: 1; color: "transparent" }
                }
                // The plate's rounded outline, so the light stays inside its corners.
                PathSvg {
                    readonly property real r: Radius.l
                    path: ("M%3 0 L%4 0 A%3 %3 0 0 1 %1 %3 L%1 %5 A%3 %3 0 0 1 %4 %2 L%3 %2 "
                           + "A%3 %3 0 0 1 0 %5 L0 %3 A%3 %3 0 0 1 %3 0 Z")
                        .arg(plate.width).arg(plate.height).arg(r).arg(plate.width - r).arg(plate.height - r)
                }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: Radius.l
        color: "transparent"
        border.width: 1
        border.color: Surface.cardStroke
    }
    GradientRim {
        anchors.fill: parent
        radius: Radius.l
        topColor: Surface.tint(Surface.rimLight, Surface.rimLight.a * 0.6)
        bottomColor: "transparent"
        gradientEnd: height / 2
    }

    Column {
        id: column
        x: 16
        y: 14
        width: root.width - 32
        spacing: Space.m

        Row {
            id: topRow
            width: parent.width
            spacing: Space.m

            Item {
                id: badge
                objectName: "badge"
                width: 32
                height: 32
                Accessible.ignored: true

                // A done badge glows whether it shows a symbol or draws the check.
                RoundedShadow {
                    objectName: "badgeGlow"
                    anchors.fill: disc
                    corner: disc.radius
                    level: Shadow.BadgeGlow
                    visible: root.accented
                }
                AccentGradient {
                    id: disc
                    objectName: "accentDisc"
                    anchors.fill: parent
                    radius: 16
                    visible: root.accented && root.badgeSymbol !== ""
                }
                Rectangle {
                    objectName: "plainDisc"
                    anchors.fill: parent
                    radius: 16
                    visible: !root.accented
                    color: Surface.fill
                }
                SymbolImage {
                    objectName: "symbol"
                    anchors.centerIn: parent
                    visible: root.badgeSymbol !== ""
                    name: root.badgeSymbol
                    size: 14
                    // Semibold.
                    strokeWidth: 2.4
                    color: root.accented ? Ink.onAccent : Ink.secondary
                }
                Loader {
                    objectName: "check"
                    anchors.fill: parent
                    active: root.accented && root.badgeSymbol === ""
                    sourceComponent: CheckDraw { size: 32 }
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 16
                    color: "transparent"
                    border.width: 1
                    border.color: root.accented ? Surface.badgeRim : Surface.plainBadgeRim
                }
            }

            Column {
                id: texts
                width: topRow.width - badge.width - topRow.spacing
                spacing: 3

                Loader {
                    width: parent.width
                    sourceComponent: root.wholeTitle ? wholeTitleText : shortTitleText
                }
                Component {
                    id: shortTitleText
                    Text {
                        objectName: "title"
                        text: root.title
                        textFormat: Text.PlainText
                        font: Fonts.semibold13
                        color: Ink.primary
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                    }
                }
                Component {
                    id: wholeTitleText
                    SelectableText {
                        objectName: "title"
                        text: UnbrokenPaths.shown(root.title, font, width)
                        font: Fonts.semibold13
                        color: Ink.primary
                        wrapMode: TextEdit.Wrap
                    }
                }
                Text {
                    objectName: "preview"
                    width: parent.width
                    visible: root.preview !== ""
                    text: root.preview
                    textFormat: Text.PlainText
                    font: Fonts.regular12p5
                    color: Ink.secondary
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "detail"
                    width: parent.width
                    visible: root.detail !== ""
                    text: root.detail
                    textFormat: Text.PlainText
                    font: Fonts.regular11p5
                    color: Ink.tertiary
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                }
                T.AbstractButton {
                    id: folderLink
                    objectName: "folder"
                    visible: root.folder !== null
                    implicitWidth: folderRow.implicitWidth
                    implicitHeight: folderRow.implicitHeight
                    focusPolicy: Qt.NoFocus
                    hoverEnabled: true
                    Accessible.role: Accessible.Link
                    Accessible.name: root.folder ? Copy.text("doing.showFolder", [root.folder.name]) : ""
                    onClicked: root.folder.open()

                    T.ToolTip {
                        id: folderTip
                        objectName: "folderTip"
                        parent: folderLink
                        y: folderLink.height + 4
                        visible: folderLink.hovered
                        delay: 700
                        padding: 6
                        text: folderLink.Accessible.name
                        contentItem: Text {
                            text: folderTip.text
                            textFormat: Text.PlainText
                            font: Fonts.regular11p5
                            color: Ink.primary
                        }
                        background: Rectangle {
                            radius: 6
                            color: Surface.card
                            border.width: 1
                            border.color: Surface.cardStroke
                        }
                    }

                    contentItem: Row {
                        id: folderRow
                        spacing: Space.xs
                        SymbolImage {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "folder"
                            size: 11.5
                            color: root.Environment.accentInk
                        }
                        Text {
                            text: root.folder ? root.folder.name : ""
                            textFormat: Text.PlainText
                            font: Fonts.medium11p5
                            color: root.Environment.accentInk
                            maximumLineCount: 1
                        }
                    }
                }
            }
        }

        Row {
            objectName: "actions"
            visible: root.keptActions.length > 0
            anchors.right: parent.right
            spacing: Space.s

            Repeater {
                model: root.keptActions
                PillButton {
                    required property var modelData
                    objectName: "action"
                    text: modelData.title
                    prominent: modelData.prominent === true
                    onClicked: modelData.run()
                }
            }
        }
    }
}
