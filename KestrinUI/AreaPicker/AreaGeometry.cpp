#include "AreaGeometry.h"

#include <algorithm>
#include <vector>

#include "KestrinKit/Geometry/ScreenArea.h"

namespace kestrin::ui::AreaGeometry {
namespace {

constexpr qreal margin = 8;

Rect kit(const QRectF& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// A box that does not fit keeps its right edge and its top edge inside: in the y-up space the
// rule comes from the upper bound is applied last, which in Qt's y-down space is the top.
QRectF keptInside(QRectF box, const QRectF& bounds) {
    box.moveLeft(std::min(std::max(box.x(), bounds.left() + margin), bounds.right() - box.width() - margin));
    box.moveTop(std::max(std::min(box.y(), bounds.bottom() - box.height() - margin), bounds.top() + margin));
    return box;
}

}  // namespace

QRectF dragRect(QPointF from, QPointF to) {
    const auto rect = ScreenArea::rect({from.x(), from.y()}, {to.x(), to.y()});
    return {rect.x, rect.y, rect.width, rect.height};
}

QRectF onScreen(const QRectF& rect, QPointF origin) {
    return rect.translated(-origin);
}

QRectF badge(const QRectF& selection, QSizeF text, const QRectF& bounds) {
    const QSizeF size(text.width() + 16, text.height() + 8);
    return keptInside({QPointF(selection.right() - size.width(), selection.bottom() + margin), size}, bounds);
}

QRectF hint(QSizeF text, const QRectF& bounds) {
    const QSizeF size(text.width() + 32, text.height() + 18);
    return keptInside({bounds.center() - QPointF(size.width() / 2, size.height() / 2), size}, bounds);
}

std::optional<QRectF> answer(const QRectF& drag, const QList<QRectF>& screens) {
    if (!ScreenArea::isUsable(kit(drag))) return std::nullopt;
    std::vector<Rect> frames;
    for (const auto& screen : screens) frames.push_back(kit(screen));
    const auto clipped = ScreenArea::clip(kit(drag), frames);
    if (!clipped) return std::nullopt;
    return QRectF(clipped->x, clipped->y, clipped->width, clipped->height);
}

}  // namespace kestrin::ui::AreaGeometry
