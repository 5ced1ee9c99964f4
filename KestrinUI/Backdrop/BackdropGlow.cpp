#include "KestrinUI/Backdrop/BackdropGlow.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace kestrin::ui {

namespace {

constexpr double reach = 420;
constexpr double core = 4;

}  // namespace

BackdropGlow::BackdropGlow(QQuickItem* parent) : QQuickPaintedItem(parent) {
    connect(this, &BackdropGlow::changed, this, [this] { update(); });
    // Smooth gradients only: painted at a quarter of the size each way and stretched, a sixteenth
    // of the pixels to paint and upload, the same to the eye.
    const auto resize = [this] {
        setTextureSize(
            QSize(std::max(1, int(std::ceil(width() / 4))), std::max(1, int(std::ceil(height() / 4)))));
    };
    connect(this, &QQuickItem::widthChanged, this, resize);
    connect(this, &QQuickItem::heightChanged, this, resize);
}

void BackdropGlow::set(QColor& field, const QColor& value) {
    if (field == value) return;
    field = value;
    emit changed();
}

void BackdropGlow::setColor(const QColor& color) {
    set(color_, color);
}

void BackdropGlow::setTopColor(const QColor& color) {
    set(topColor_, color);
}

void BackdropGlow::setBottomColor(const QColor& color) {
    set(bottomColor_, color);
}

void BackdropGlow::setScreen(bool screen) {
    if (screen == screen_) return;
    screen_ = screen;
    emit changed();
}

void BackdropGlow::paint(QPainter* painter) {
    const QRectF area(0, 0, width(), height());
    if (screen_) {
        QLinearGradient base(area.topLeft(), area.bottomLeft());
        base.setColorAt(0, topColor_);
        base.setColorAt(1, bottomColor_);
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->fillRect(area, base);
        painter->setCompositionMode(QPainter::CompositionMode_Screen);
    }
    const QPointF centre(area.width() / 2, -0.05 * area.height());
    QRadialGradient glow(centre, reach);
    glow.setColorAt(core / reach, color_);
    glow.setColorAt(1, Qt::transparent);
    // Beyond its reach the glow is clear: only the square around it is painted.
    painter->fillRect(area & QRectF(centre - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)), glow);
}

}  // namespace kestrin::ui
