/*
 * Works out a panel's rectangle from its anchor, and keeps the edge nearest the anchor fixed when
 * the size changes later.
 */
#include "KestrinUI/Panels/PanelPlacement.h"

#include <algorithm>

namespace kestrin::ui {

namespace {

constexpr double margin = 8;
constexpr double gap = 6;

}  // namespace

PanelPlacement PanelPlacement::place(const QRectF& anchor, QSizeF size, const QRectF& available,
                                     const QRectF& screen) {
    double x = anchor.center().x() - size.width() / 2;
    x = std::max(x, available.left() + margin);
    // With an area ending at 1920, a width of 300 and an anchor centred at 1890, x goes from 1740
    // to 1612.
    x = std::min(x, available.right() - size.width() - margin);
    PanelPlacement placed;
    placed.growsUp = anchor.center().y() > screen.center().y();
    placed.edge = placed.growsUp ? anchor.top() - gap : anchor.bottom() + gap;
    placed.frame = QRectF(x, 0, size.width(), size.height());
    // The y of 0 was a placeholder; resized derives the real top from edge and growsUp.
    placed.frame = placed.resized(size);
    return placed;
}

QRectF PanelPlacement::resized(QSizeF size) const {
    const double top = growsUp ? edge - size.height() : edge;
    return {frame.left(), top, size.width(), size.height()};
}

}  // namespace kestrin::ui
