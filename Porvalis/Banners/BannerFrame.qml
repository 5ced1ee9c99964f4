import QtQuick
import KestrinUI

// The frame the banners share: their row, as wide as the frame allows and as tall as it needs,
// padded 16 by 8 on a glass card with radius 14, the card padded 24 at the sides and 12 below.
Item {
    id: root

    default property alias row: holder.data

    implicitHeight: holder.childrenRect.height + 16 + 12

    GlassCard {
        id: card
        x: 24
        width: root.width - 48
        height: root.height - 12
        radius: Radius.m

        Item {
            id: holder
            x: 16
            y: 8
            width: card.width - 32
            height: card.height - 16
        }
    }
}
