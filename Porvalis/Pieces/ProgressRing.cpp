/*
 * Holds a ring's inputs and paints the layers that ringLayers derives from them. The setters of
 * fraction, stoppable, offscreen and arcOnly emit layersChanged, which makes QML read the derived
 * progress and glow again and, through the constructor's connection, asks for a repaint. The drawn
 * fraction has a signal of its own, so a running spring repaints without waking those bindings.
 * ringLook() works the layers out afresh at each call, so no cached copy can fall behind.
 */
#include "Porvalis/Pieces/ProgressRing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace porvalis {
namespace {

constexpr double line = 3;
constexpr double stopSide = 8;
constexpr double stopRadius = 2;

}  // namespace

ProgressRing::ProgressRing(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &ProgressRing::layersChanged, this, [this] { update(); });
    connect(this, &ProgressRing::shownChanged, this, [this] { update(); });
}

// An unknown fraction leaves as an invalid QVariant, which QML sees as undefined.
QVariant ProgressRing::fraction() const {
    return fraction_ ? QVariant(*fraction_) : QVariant();
}

// Undefined or null means unknown, which is not the same as 0: unknown gives the spinner or the
// still arc, 0 gives no arc. Two empty optionals compare equal, so setting unknown twice emits
// nothing.
void ProgressRing::setFraction(const QVariant& fraction) {
    std::optional<double> value;
    if (fraction.isValid() && !fraction.isNull()) value = fraction.toDouble();
    if (value == fraction_) return;
    fraction_ = value;
    emit layersChanged();
}

void ProgressRing::setStoppable(bool stoppable) {
    if (stoppable == stoppable_) return;
    stoppable_ = stoppable;
    emit layersChanged();
}

void ProgressRing::setOffscreen(bool offscreen) {
    if (offscreen == offscreen_) return;
    offscreen_ = offscreen;
    emit layersChanged();
}

void ProgressRing::setShown(double shown) {
    if (shown == shown_) return;
    shown_ = shown;
    emit shownChanged();
}

void ProgressRing::setArcOnly(bool arcOnly) {
    if (arcOnly == arcOnly_) return;
    arcOnly_ = arcOnly;
    emit layersChanged();
}

QString ProgressRing::progress() const {
    switch (ringLook().progress) {
        case RingLayers::Progress::arc:
            return QStringLiteral("arc");
        case RingLayers::Progress::stillArc:
            return QStringLiteral("stillArc");
        case RingLayers::Progress::spinner:
            return QStringLiteral("spinner");
        case RingLayers::Progress::none:
            break;
    }
    return QStringLiteral("none");
}

// The colour properties have no change signal, so each colour setter asks for the repaint itself.
void ProgressRing::setTrackColor(const QColor& color) {
    trackColor_ = color;
    update();
}
void ProgressRing::setAccentTop(const QColor& color) {
    accentTop_ = color;
    update();
}
void ProgressRing::setAccentBottom(const QColor& color) {
    accentBottom_ = color;
    update();
}
void ProgressRing::setStopColor(const QColor& color) {
    stopColor_ = color;
    update();
}

RingLayers ProgressRing::ringLook() const {
    return ringLayers(fraction_, stoppable_, offscreen_);
}

void ProgressRing::paint(QPainter* painter) {
    const double side = std::min(width(), height());
    const QRectF frame((width() - side) / 2, (height() - side) / 2, side, side);
    // A stroke straddles its path, so the circle is inset by half the line: a frame of 32 gets a
    // circle 29 across, and the stroke ends at the frame's edge.
    const QRectF circle = frame.adjusted(line / 2, line / 2, -line / 2, -line / 2);
    painter->setRenderHint(QPainter::Antialiasing);

    if (!arcOnly_) {
        painter->setPen(QPen(trackColor_, line, Qt::SolidLine, Qt::FlatCap));
        painter->drawEllipse(circle);
    }

    // The fraction decides whether there is an arc, shown_ how long it is: at fraction 0.5 and
    // shown_ 0.1 the arc spans 36°. The clamp also stops an overshooting spring at the full
    // circle.
    const auto ring = ringLook();
    if (ring.progress == RingLayers::Progress::arc || ring.progress == RingLayers::Progress::stillArc) {
        // The arc springs towards its fraction; the 2% floor holds during the spring too.
        const double trim =
            ring.progress == RingLayers::Progress::arc ? std::clamp(shown_, 0.02, 1.0) : ring.trim;
        QLinearGradient gradient(frame.topLeft(), frame.bottomLeft());
        gradient.setColorAt(0, accentTop_);
        gradient.setColorAt(1, accentBottom_);
        // The span below is in sixteenths of a degree, negative for clockwise: a trim of 0.25
        // gives -1440.
        painter->setPen(QPen(QBrush(gradient), line, Qt::SolidLine, Qt::RoundCap));
        // From the top, clockwise: Qt's arc angles grow counter-clockwise from three o'clock.
        painter->drawArc(circle, 90 * 16, -static_cast<int>(std::lround(trim * 360 * 16)));
    }
    if (ring.stopMark && !arcOnly_) {
        QPainterPath mark;
        mark.addRoundedRect(
            QRectF(frame.center().x() - stopSide / 2, frame.center().y() - stopSide / 2, stopSide, stopSide),
            stopRadius, stopRadius);
        painter->fillPath(mark, stopColor_);
    }
}

}  // namespace porvalis
