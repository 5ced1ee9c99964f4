import QtQuick
import KestrinUI

// Every face of the state badge at 24 and 36 points, counts of 9, 12 and -3, a badge turned done
// on screen (its check drawn), and the faces drawn off screen; below, rolling numbers.
Column {
    spacing: Space.l

    Repeater {
        model: [{size: 24, offscreen: false}, {size: 36, offscreen: false}, {size: 24, offscreen: true}]
        Row {
            id: row
            required property var modelData
            spacing: Space.l
            Component.onCompleted: Environment.offscreen = modelData.offscreen

            Repeater {
                model: [StateFace.found(3), StateFace.waiting(), StateFace.working(), StateFace.done(),
                        StateFace.needsAction(), StateFace.off(), StateFace.found(9), StateFace.found(12),
                        StateFace.found(-3)]
                StateSymbol { required property var modelData; face: modelData; size: row.modelData.size }
            }
            StateSymbol {
                id: turned
                size: row.modelData.size
                face: StateFace.waiting()
                Component.onCompleted: turned.face = StateFace.done()
            }
        }
    }
    Row {
        spacing: Space.xl
        RollingNumber { value: 1234; text: "1,234"; font: Fonts.roundedBold24 }
        RollingNumber { id: rolled; value: 8; text: "8"; font: Fonts.roundedBold24; Component.onCompleted: { value = 9; text = "9" } }
        RollingNumber { value: 42; text: "42 %"; font: Fonts.semibold15; color: Ink.secondary }
    }
}
