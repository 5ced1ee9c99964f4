import QtQuick
import KestrinUI

// The glass controls in their main states: a card; pills plain, prominent, large, pressed and
// disabled; switches on, off and without label; a chip picker with and without a lit chip; sliders;
// a section label.
Column {
    spacing: Space.l

    SectionLabel { text: "Glass card" }
    GlassCard {
        width: 320
        height: 64
        Text {
            anchors.centerIn: parent
            text: "Content on a card"
            textFormat: Text.PlainText
            font: Fonts.regular13
            color: Ink.primary
        }
    }

    SectionLabel { text: "Pill buttons" }
    Row {
        spacing: Space.m
        PillButton { text: "Plain" }
        PillButton { text: "Prominent"; prominent: true }
        PillButton { text: "Large"; prominent: true; large: true }
        PillButton { text: "Pressed"; down: true }
        PillButton { text: "Disabled"; prominent: true; enabled: false }
    }

    SectionLabel { text: "Switches" }
    Row {
        spacing: Space.xxl
        GlowSwitch { text: "Open at login"; checked: true }
        GlowSwitch { text: "Sounds"; checked: false }
        GlowSwitch { labelsHidden: true; checked: true }
    }

    SectionLabel { text: "Chip picker" }
    Row {
        spacing: Space.xxl
        ChipPicker { title: "Show"; options: ["All", "Installed", "Updates"]; selection: "Installed" }
        ChipPicker { title: "Show"; options: ["All", "Installed", "Updates"]; selection: "Nothing" }
    }

    SectionLabel { text: "Sliders" }
    Row {
        spacing: Space.xxl
        GlassSlider { width: 200; title: "Volume"; value: 0.25; stepSize: 0.25 }
        GlassSlider {
            id: withValue
            width: 260
            title: "Size"
            from: 5
            to: 100
            stepSize: 10
            value: 70
            showsValue: true
            valueText: value + " pt"
        }
    }
}
