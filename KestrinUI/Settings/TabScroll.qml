import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import KestrinUI

// A settings page's scroll area: as tall as the page up to the screens' limit. Only a page taller
// than the limit scrolls, shows indicators and gains 32 points of room below its last row, and its
// lowest 24 visible points fade out.
Item {
    id: root

    // The page, made anew by the caller for every tab.
    property Component page
    readonly property Item pageItem: loader.item
    readonly property real contentHeight: loader.item ? loader.item.implicitHeight : 0
    readonly property bool overflowing: math.overflows(contentHeight, math.limit)
    readonly property real limit: math.limit

    implicitHeight: math.viewHeight(contentHeight, math.limit)

    TabScrollMath { id: math }

    Flickable {
        id: flick
        anchors.fill: parent
        clip: true
        interactive: root.overflowing
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: root.contentHeight + (root.overflowing ? math.bottomPadding : 0)
        ScrollBar.vertical: ScrollBar {
            objectName: "indicator"
            visible: root.overflowing
            policy: root.overflowing ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
        }

        Loader {
            id: loader
            width: flick.width
            sourceComponent: root.page
        }

        layer.enabled: root.overflowing
        layer.effect: OpacityMask { maskSource: mask }
    }
    FocusInView {
        flickable: flick
        // Clear of the fade at the foot.
        margin: math.fade + Space.xs
    }
    Item {
        id: mask
        anchors.fill: parent
        visible: false
        Rectangle {
            width: parent.width
            height: parent.height - fade.height
            color: Surface.mask
        }
        Rectangle {
            id: fade
            objectName: "fade"
            anchors.bottom: parent.bottom
            width: parent.width
            height: root.overflowing ? math.fade : 0
            gradient: Gradient {
                GradientStop { position: 0; color: Surface.mask }
                GradientStop { position: 1; color: "transparent" }
            }
        }
    }
}
