/*
 * Hit-tests a point against the capsule that fills an item's size.
 */
#include "KestrinUI/Controls/CapsuleMask.h"

#include <algorithm>

namespace kestrin::ui {

bool CapsuleMask::inside(QSizeF size, QPointF point) {
    const double w = size.width();
    const double h = size.height();
    if (w <= 0 || h <= 0 || point.x() < 0 || point.y() < 0 || point.x() > w || point.y() > h) return false;
    // Half the shorter side keeps r no greater than w - r or h - r, as std::clamp requires. At 100
    // by 40, r is 20; point (5, 5) clamps to (20, 20), and 225 + 225 exceeds 400, so it is
    // outside.
    const double r = std::min(w, h) / 2;
    // The nearest point of the capsule's inner segment; inside when within r of it.
    const double cx = std::clamp(point.x(), r, w - r);
    const double cy = std::clamp(point.y(), r, h - r);
    const double dx = point.x() - cx;
    const double dy = point.y() - cy;
    return dx * dx + dy * dy <= r * r;
}

void CapsuleMask::setItem(QQuickItem* item) {
    if (item_ == item) return;
    item_ = item;
    emit itemChanged();
}

bool CapsuleMask::contains(const QPointF& point) const {
    return item_ && inside(item_->size(), point);
}

}  // namespace kestrin::ui
