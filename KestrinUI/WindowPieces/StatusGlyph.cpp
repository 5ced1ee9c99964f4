/*
 * Draws a badge onto a copy of the image in two passes: it first clears a round hole, then paints
 * the figure inside it, so a clear ring keeps the figure apart from the icon.
 */
#include "KestrinUI/WindowPieces/StatusGlyph.h"

#include <QPainter>
#include <QPainterPath>

#include "KestrinKit/Text/Copy.h"
#include "KestrinUI/Core/YFlip.h"

namespace kestrin::ui {

StatusGlyph::Glyph StatusGlyph::marked(const QImage& image, std::optional<Mark> mark,
                                       const QString& description, const QColor& ink) {
    if (!mark) return {image, description};
    QImage drawn = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(image.devicePixelRatio());
    // The figures are given from the lower left corner, in points.
    const double height = drawn.height() / drawn.devicePixelRatio();
    // The figures are laid out on a grid 18 units high: an image 44 pixels high at ratio 2 is 22
    // points, so u is about 1.22.
    const double u = height / 18;
    const auto figure = [&](double x, double y, double w, double h) {
        return yFlipped(QRectF(x * u, y * u, w * u, h * u), height);
    };

    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Clear erases whatever the brush covers; the brush's colour does not matter, but there must
    // be one for the ellipse to fill.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setBrush(Qt::black);
    painter.drawEllipse(figure(9.5, -0.5, 9, 9));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setBrush(ink);
    if (*mark == Mark::attention) {
        painter.drawEllipse(figure(11.5, 1, 5.5, 5.5));
    } else {
        // The radius is half the bar's width of 1.8, which rounds the ends fully.
        painter.drawRoundedRect(figure(11.5, 1, 1.8, 5.5), 0.9 * u, 0.9 * u);
        painter.drawRoundedRect(figure(14.5, 1, 1.8, 5.5), 0.9 * u, 0.9 * u);
    }
    painter.end();
    const auto label = Copy::MenuBar::markLabel(description.toStdString(), *mark == Mark::paused);
    return {drawn, QString::fromStdString(label)};
}

}  // namespace kestrin::ui
