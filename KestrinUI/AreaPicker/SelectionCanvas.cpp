/*
 * Paints one screen's view of the pick in the item's own coordinates. The setters ignore an
 * unchanged value, otherwise store it, schedule a repaint and signal. paint() then works only from
 * that stored state, back to front: dimming, frame, size badge, hint.
 */
#include "SelectionCanvas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "AreaGeometry.h"
#include "KestrinKit/Geometry/ScreenArea.h"
#include "KestrinUI/Tokens/Fonts.h"

namespace kestrin::ui {
namespace {

// The picker draws over any screen content, light or dark, so its colours do not follow the look.
const QColor dim(0, 0, 0, 82);
const QColor line(255, 255, 255);
const QColor boxFill(20, 20, 20, 209);
const QColor boxEdge(255, 255, 255, 46);

// The half-unit inset keeps the 1-wide edge inside the box, and a radius of half the height makes
// the ends round. The inset comes off both sides: {8, 4} leaves the text 16 less in width and 8
// less in height.
void drawBox(QPainter* painter, const QRectF& box, const QString& text, const QFont& font, QPointF inset) {
    painter->setPen(QPen(boxEdge, 1));
    painter->setBrush(boxFill);
    painter->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), box.height() / 2, box.height() / 2);
    painter->setFont(font);
    painter->setPen(line);
    painter->drawText(QRectF(box.topLeft() + inset, box.size() - QSizeF(2 * inset.x(), 2 * inset.y())),
                      Qt::AlignCenter, text);
}

}  // namespace

SelectionCanvas::SelectionCanvas(QQuickItem* parent) : QQuickPaintedItem(parent) {
    // Smooths the boxes' round ends, which would otherwise look jagged.
    setAntialiasing(true);
}

void SelectionCanvas::setSelection(const QRectF& selection) {
    // An unset selection equals no rectangle, so even a first empty one counts as a change and
    // turns hasSelection() on.
    if (selection_ == selection) return;
    selection_ = selection;
    update();
    emit selectionChanged();
}

void SelectionCanvas::clearSelection() {
    if (!selection_) return;
    selection_.reset();
    update();
    emit selectionChanged();
}

void SelectionCanvas::setAccent(const QColor& accent) {
    if (accent == accent_) return;
    accent_ = accent;
    update();
    emit lookChanged();
}

void SelectionCanvas::setHint(const QString& hint) {
    if (hint == hint_) return;
    hint_ = hint;
    update();
    emit lookChanged();
}

void SelectionCanvas::setShowsHint(bool shows) {
    if (shows == showsHint_) return;
    showsHint_ = shows;
    update();
    emit lookChanged();
}

void SelectionCanvas::paint(QPainter* painter) {
    const QRectF bounds(0, 0, width(), height());
    QPainterPath dimming;
    // With the odd-even rule, points inside both rectangles count twice and stay unfilled, which
    // cuts the hole.
    dimming.setFillRule(Qt::OddEvenFill);
    dimming.addRect(bounds);
    if (selection_) {
        // Clipped to this screen, since a part outside the bounds would count once and be filled.
        // A selection wholly on another screen leaves no hole here.
        const auto hole = selection_->intersected(bounds);
        if (!hole.isEmpty()) dimming.addRect(hole);
    }
    painter->fillPath(dimming, dim);

    if (selection_ && !selection_->isEmpty()) {
        // Moves the lines outwards by half a unit. For a left edge at 100 both are centred on
        // 99.5: the white one covers 99 to 100, the accent one 98 to 101, so it shows on both
        // sides of the white.
        const auto frame = selection_->adjusted(-0.5, -0.5, 0.5, 0.5);
        auto outer = accent_;
        outer.setAlphaF(0.55f);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(outer, 3));
        painter->drawRect(frame);
        painter->setPen(QPen(line, 1));
        painter->drawRect(frame);

        const auto font = Fonts::font(12, QFont::DemiBold);
        const auto label = QString::fromStdString(ScreenArea::sizeLabel(
            {selection_->x(), selection_->y(), selection_->width(), selection_->height()}));
        // Measured with the font it is drawn in, so the box fits the text.
        const auto text = QFontMetricsF(font).size(Qt::TextSingleLine, label);
        drawBox(painter, AreaGeometry::badge(*selection_, text, bounds), label, font, {8, 4});
    }

    if (showsHint_ && !hint_.isEmpty()) {
        const auto font = Fonts::font(14, QFont::DemiBold);
        const auto text = QFontMetricsF(font).size(Qt::TextSingleLine, hint_);
        drawBox(painter, AreaGeometry::hint(text, bounds), hint_, font, {16, 9});
    }
}

}  // namespace kestrin::ui
