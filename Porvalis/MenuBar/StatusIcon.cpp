/*
 * Paints the tray mark and wraps it for the tray. draw fills a transparent square with the dots
 * and, when badged, clears a ring and paints the badge inside it; icon runs that at both scales
 * and hands each picture to TrayInk, and description gives the text to go with it.
 */
#include "Porvalis/MenuBar/StatusIcon.h"

#include <QPainter>
#include <QPixmap>

#include "KestrinKit/Text/Copy.h"
#include "KestrinUI/Core/YFlip.h"
#include "KestrinUI/WindowPieces/TrayInk.h"

namespace porvalis {
namespace {

// Lower-left corners of the 4-point dots: two on top, three in the middle, two below.
constexpr QPointF dots[] = {{4, 13}, {10, 13}, {1, 7}, {7, 7}, {13, 7}, {4, 1}, {10, 1}};

// The dot at (4, 13), 4 high, lands with its top at 18 - 13 - 4 = 1.
QRectF figure(qreal x, qreal y, qreal w, qreal h) {
    return kestrin::ui::yFlipped(QRectF(x, y, w, h), StatusIcon::side);
}

}  // namespace

QImage StatusIcon::draw(bool badge, qreal scale, const QColor& ink) {
    const int pixels = qRound(side * scale);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Set before the painter opens, so that drawing is in points: 0 to 18 spans 36 pixels at scale
    // 2.
    image.setDevicePixelRatio(scale);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    for (const auto& dot : dots) painter.drawRoundedRect(figure(dot.x(), dot.y(), 4, 4), 1.1, 1.1);
    if (!badge) return image;

    // Both ovals share the centre (16.25, 2.25): a gap 0.75 wide rings the badge.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    // Starts at x = 13.75, so it bites 0.25 into the dot ending at 14; what passes the 18-point
    // edge is clipped.
    painter.drawEllipse(figure(13.75, -0.25, 5, 5));
    // Back to painting, or the badge would be erased as well.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawEllipse(figure(14.5, 0.5, 3.5, 3.5));
    return image;
}

QIcon StatusIcon::icon(bool badge, const std::optional<QColor>& panelInk) {
    QIcon icon;
    for (const qreal scale : {1.0, 2.0})
        icon.addPixmap(QPixmap::fromImage(kestrin::ui::TrayInk::onPanel(draw(badge, scale), panelInk)));
    return icon;
}

QString StatusIcon::description(const QString& name, bool badge) {
    if (!badge) return name;
    return QString::fromStdString(kestrin::Copy::MenuBar::markLabel(name.toStdString(), false));
}

}  // namespace porvalis
