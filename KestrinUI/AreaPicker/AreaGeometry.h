#pragma once
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>

namespace kestrin::ui::AreaGeometry {

// The screen-area picker's geometry in Qt's global space (origin top left, y down).

// The rectangle spanned by a drag, whichever way it went.
QRectF dragRect(QPointF from, QPointF to);
// `rect` in the space of a screen whose top-left corner is `origin`.
QRectF onScreen(const QRectF& rect, QPointF origin);
// The size badge for a text of `text` size: right-aligned with the selection, hanging 8 below
// it, kept 8 inside `bounds` (where it does not fit, the right and top bounds win).
QRectF badge(const QRectF& selection, QSizeF text, const QRectF& bounds);
// The hint box for a text of `text` size, centred in `bounds` and kept 8 inside like the badge.
QRectF hint(QSizeF text, const QRectF& bounds);
// What a finished drag answers: none when smaller than 4 by 4 or off every screen, else its part
// on the screens (the smallest rectangle enclosing its overlaps).
std::optional<QRectF> answer(const QRectF& drag, const QList<QRectF>& screens);

}  // namespace kestrin::ui::AreaGeometry
