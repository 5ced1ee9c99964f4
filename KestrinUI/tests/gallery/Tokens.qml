import QtQuick
import KestrinUI

// Every colour token as a swatch on a glass card, with its name.
Column {
    spacing: Space.m

    component Swatch: Column {
        property color swatch
        property string label
        spacing: Space.xs
        Rectangle {
            width: 64
            height: 40
            radius: Radius.s
            color: parent.swatch
            border.width: 1
            border.color: Surface.hairline
        }
        Text {
            text: parent.label
            textFormat: Text.PlainText
            color: Ink.secondary
            font: Fonts.medium12
        }
    }

    Text { text: "Ink"; textFormat: Text.PlainText; color: Ink.primary; font: Fonts.semibold15 }
    Rectangle {
        width: inkRow.width + 2 * Space.l
        height: inkRow.height + 2 * Space.l
        radius: Radius.m
        color: Surface.card
        border.color: Surface.cardStroke
        Row {
            id: inkRow
            x: Space.l
            y: Space.l
            spacing: Space.m
            Swatch { swatch: Ink.primary; label: "primary" }
            Swatch { swatch: Ink.secondary; label: "secondary" }
            Swatch { swatch: Ink.tertiary; label: "tertiary" }
            Swatch { swatch: Ink.onAccent; label: "onAccent" }
            Swatch { swatch: Ink.danger; label: "danger" }
            Swatch { swatch: Ink.onDanger; label: "onDanger" }
        }
    }
    Text { text: "Surface"; textFormat: Text.PlainText; color: Ink.primary; font: Fonts.semibold15 }
    Rectangle {
        width: surfaceGrid.width + 2 * Space.l
        height: surfaceGrid.height + 2 * Space.l
        radius: Radius.m
        color: Surface.card
        border.color: Surface.cardStroke
        Grid {
            id: surfaceGrid
            x: Space.l
            y: Space.l
            columns: 5
            spacing: Space.m
            Swatch { swatch: Surface.card; label: "card" }
            Swatch { swatch: Surface.cardStroke; label: "cardStroke" }
            Swatch { swatch: Surface.hairline; label: "hairline" }
            Swatch { swatch: Surface.windowTop; label: "windowTop" }
            Swatch { swatch: Surface.windowBottom; label: "windowBottom" }
            Swatch { swatch: Surface.rimLight; label: "rimLight" }
            Swatch { swatch: Surface.fill; label: "fill" }
            Swatch { swatch: Surface.fillStrong; label: "fillStrong" }
            Swatch { swatch: Surface.fillEdge; label: "fillEdge" }
            Swatch { swatch: Surface.shadow; label: "shadow" }
        }
    }
}
