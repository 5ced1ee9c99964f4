#include "KestrinUI/WindowPieces/TrayInk.h"

#include <QPainter>

#include "KestrinUI/X11/X11Props.h"

namespace kestrin::ui {
namespace {

// The outlined form's fill and rim: fixed, as they must read on a panel of any colour.
const QColor outlinedFill(250, 250, 250);
const QColor outlinedRim(20, 20, 20, 220);

QImage tinted(const QImage& shape, const QColor& ink) {
    QImage image = shape.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), ink);
    return image;
}

}  // namespace

std::optional<QColor> TrayInk::trayForeground() {
    const auto manager = X11Props::selectionOwner("_NET_SYSTEM_TRAY_S0");
    if (!manager) return std::nullopt;
    const auto colors = X11Props::cardinals(*manager, "_NET_SYSTEM_TRAY_COLORS");
    if (colors.size() < 3) return std::nullopt;
    // Each channel runs from 0 to 65535.
    return QColor::fromRgba64(static_cast<quint16>(colors[0]), static_cast<quint16>(colors[1]),
                              static_cast<quint16>(colors[2]));
}

QImage TrayInk::onPanel(const QImage& templateImage, const std::optional<QColor>& ink) {
    const qreal ratio = templateImage.devicePixelRatio();
    if (ink) {
        QImage image = tinted(templateImage, *ink);
        image.setDevicePixelRatio(ratio);
        return image;
    }
    // The rim is the shape moved by up to one point in every direction, under the shape itself.
    const QImage rim = tinted(templateImage, outlinedRim);
    const QImage fill = tinted(templateImage, outlinedFill);
    QImage image(templateImage.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        const int reach = qMax(1, qRound(ratio));
        for (int dx = -reach; dx <= reach; ++dx) {
            for (int dy = -reach; dy <= reach; ++dy) {
                if (dx * dx + dy * dy <= reach * reach + reach) painter.drawImage(QPoint(dx, dy), rim);
            }
        }
        painter.drawImage(QPoint(0, 0), fill);
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

}  // namespace kestrin::ui
