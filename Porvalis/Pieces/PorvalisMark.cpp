/*
 * Paints the mark back to front: the base, the sheen, the tiles, then the rim. The same paint()
 * serves the QML item and, through image(), a QImage without any window, so it draws only from the
 * item's size and dark_. Measures scale with the shorter side, except for the rim's pen and its
 * inset.
 */
#include "Porvalis/Pieces/PorvalisMark.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

#include "KestrinKit/Colors/AccentPair.h"
#include "Porvalis/Pieces/MarkGeometry.h"

namespace porvalis {
namespace {

// fromRgb ignores the value's top byte and gives an opaque colour, so the opacity is set
// afterwards.
QColor rgb(std::uint32_t value, double alpha = 1) {
    auto color = QColor::fromRgb(value);
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

}  // namespace

PorvalisMark::PorvalisMark(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &PorvalisMark::widthChanged, this, [this] { update(); });
    connect(this, &PorvalisMark::heightChanged, this, [this] { update(); });
}

void PorvalisMark::setDark(bool dark) {
    if (dark == dark_) return;
    dark_ = dark;
    emit darkChanged();
    update();
}

void PorvalisMark::paint(QPainter* painter) {
    const double size = std::min(width(), height());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate((width() - size) / 2, (height() - size) / 2);
    const QRectF square(0, 0, size, size);
    QPainterPath base;
    base.addRoundedRect(square, size * 0.3, size * 0.3);
    // Set after the translate, so the clip sits on the centred square; it holds for every later
    // layer.
    painter->setClipPath(base);

    QLinearGradient fill(square.topLeft(), square.bottomLeft());
    fill.setColorAt(0, rgb(dark_ ? 0x2A2648 : 0x3A3557));
    fill.setColorAt(1, rgb(dark_ ? 0x15132A : 0x242138));
    painter->fillPath(base, fill);

    QRadialGradient sheen(square.center(), size * 0.5);
    sheen.setColorAt(0, rgb(0xFFFFFF, 0.28));
    sheen.setColorAt(1, rgb(0xFFFFFF, 0));
    painter->fillRect(square, sheen);

    for (const auto& tile : markTiles(size, kestrin::AccentPair::all())) {
        painter->save();
        painter->translate(tile.center);
        painter->rotate(tile.angle);
        // The rect lies around the origin, so that the rotation turns the tile about its own
        // centre. Translating must come before rotating, or the centre itself would swing round
        // the square's corner.
        const QRectF rect(-tile.side / 2, -tile.side / 2, tile.side, tile.side);
        QPainterPath path;
        path.addRoundedRect(rect, tile.radius, tile.radius);
        QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
        gradient.setColorAt(0, rgb(tile.top));
        gradient.setColorAt(1, rgb(tile.bottom));
        painter->fillPath(path, gradient);
        painter->restore();
    }

    // The rim: 1 pt inside the base's edge.
    QPainterPath rim;
    // The half-unit inset keeps the stroke inside the clip, and the radius shrinks by as much: at
    // size 100 it is 29.5 against the base's 30.
    rim.addRoundedRect(square.adjusted(0.5, 0.5, -0.5, -0.5), size * 0.3 - 0.5, size * 0.3 - 0.5);
    painter->setPen(QPen(rgb(0xFFFFFF, 0.22), 1));
    painter->drawPath(rim);
}

QImage PorvalisMark::image(int side) {
    PorvalisMark mark;
    mark.setSize(QSizeF(side, side));
    QImage icon(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and paint() leaves the corners outside the base
    // untouched.
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    mark.paint(&painter);
    return icon;
}

}  // namespace porvalis
