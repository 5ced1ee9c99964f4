import QtQuick

// A drop shadow (or glow) of `source` in `color`, blurred at `radius` over `samples` taps and
// `drop` points down, that loads its effect (`ShadowEffect`) only while it shows: loading the
// effects module costs a window's first frame some 60 ms, so a window whose shadows are hidden or
// drawn as images (`RoundedShadow`) never loads it. Declare it before its source, which stays
// visible, so the source still shows where effects do not draw. `cached` blurs once into a cache,
// drawn again from it until the source changes. `Shadow` and `Halo` set its values.
Item {
    id: root

    property Item source
    property color color
    property real radius
    property int samples
    property real drop
    property bool cached

    Accessible.ignored: true

    Loader {
        anchors.fill: parent
        active: root.visible && root.source !== null
        source: "ShadowEffect.qml"
        onLoaded: item.owner = root
    }
}
