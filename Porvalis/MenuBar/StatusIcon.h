#pragma once
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>
#include <optional>

namespace porvalis {

// The hub's mark in the tray: seven dots in a hexagon on an 18-point square, with a badge in the
// lower right while an app has an update ready. Linux trays do not tint template images, so the
// mark is drawn for the panel (`TrayInk`): in the tray's own colour, else in an outlined form.
struct StatusIcon {
    static constexpr int side = 18;

    // The mark at `scale` pixels per point (the image carries it as its device pixel ratio), in
    // `ink` on transparent. The figures are given from the lower left, y up, and turned once.
    // The badge's ring is cleared, not painted, so it cuts a gap into the dot it overlaps.
    static QImage draw(bool badge, qreal scale, const QColor& ink = Qt::black);
    // The mark at 1x and 2x for the panel: in `panelInk`, the tray's colour, when it gives one.
    static QIcon icon(bool badge, const std::optional<QColor>& panelInk);
    // What the tray shows assistive tools, as its tooltip: the name, or the name marked as
    // needing attention while badged.
    static QString description(const QString& name, bool badge);
};

}  // namespace porvalis
