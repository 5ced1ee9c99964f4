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
        Glow            // the accent glow of a lit control
    }
    property int level: Shadow.Card

    // Its blur, drop and paint (`ShadowLevels`).
    readonly property var values: ShadowLevels.of(root.level, root.width)

    color: ShadowLevels.paint(root.level, root.Environment.accentTop, DesktopLook.dark, Surface.shadow)
    radius: root.values.radius
    samples: root.values.samples
    drop: root.values.drop
    cached: root.values.cached
}
