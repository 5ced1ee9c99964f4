#pragma once
#include <QRectF>
#include <QSizeF>

namespace kestrin::ui {

// Where a menu-bar panel hangs from its anchor (the tray icon, or the pointer where the tray gives
// no position). Qt's y-down space.
struct PanelPlacement {
    QRectF frame;
    // The edge that stays put when the panel's size changes: its top, or its bottom when it opens
    // upwards from a panel at the bottom of the screen.
    double edge = 0;
    bool growsUp = false;

    // Centred under the anchor, then at least 8 inside the area's left, then at most 8 inside its
    // right (the right wins); the top 6 under the anchor. An anchor in the lower half of `screen`
    // puts the bottom 6 above the anchor instead.
    static PanelPlacement place(const QRectF& anchor, QSizeF size, const QRectF& available,
                                const QRectF& screen);
    // The frame for a new size: the same left side, the fixed edge kept.
    QRectF resized(QSizeF size) const;
};

}  // namespace kestrin::ui
