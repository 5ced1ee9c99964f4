import QtQuick
import KestrinUI

// The family's shadows by `level`: black under a shape (the darker ones deeper in the dark look),
// or the accent's glow around a lit control. Declare it before its source, which stays visible,
// so the source still shows where effects do not draw.
LazyShadow {
    id: root

    enum Level {
        Knob,           // a switch's or a slider's knob
        Card,           // a glass card
        Tile,           // a card tile of the hub's grid
        Note,           // the undo line
        Notice,         // a notice card
        Dialog,         // a confirmation card over a scrim
        Viewer,         // a screenshot in the viewer
        SwitchGlow,     // a switch that is on
        ChipGlow,       // the chosen chip
        KnobGlow,       // a slider's knob
        FocusedKnobGlow,
        BarGlow,        // a progress bar's fill
        BadgeGlow,      // a notice card's accent badge
        TileGlow,       // a chosen area's tile in the flow sidebar
        Mark,           // a mark of any size: its blur and drop grow with its width
        Glow            // the accent glow of a lit rounded shape (see Glow)
    }
    property int level: Shadow.Card

    // Its blur, drop and paint (`ShadowLevels`). A level `scaled` gives its radius and drop as
    // shares of the shadow's width and takes the usual samples for its radius, at most 32; a level
    // `cached` is blurred once into a cache and drawn from it until its source changes.
    readonly property var values: ShadowLevels.of(root.level)
    readonly property real unit: root.values.scaled ? root.width : 1

    color: root.values.token ? Surface.shadow
        : root.values.accent !== undefined ? Surface.tint(root.Environment.accentTop, root.values.accent)
        : Surface.hex(0x000000, root.values.black[DesktopLook.dark ? 1 : 0])
    radius: root.values.radius * root.unit
    samples: root.values.scaled ? Math.min(32, Math.ceil(2 * root.radius) + 1) : root.values.samples
    drop: root.values.drop * root.unit
    cached: !!root.values.cached
}
