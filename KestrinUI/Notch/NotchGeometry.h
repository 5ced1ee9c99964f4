#pragma once
#include <QRectF>
#include <QSizeF>
#include <optional>

namespace kestrin::ui {

// Where a notch panel hangs, in Qt's global space (origin top left, y down). This platform's
// displays have no notch: the geometry is always the fallback, a notch 24 wide and as high as the
// top panel, centred at the top of the primary screen.
struct NotchGeometry {
    QRectF screen;
    qreal centerX = 0;
    QSizeF notch;
    bool hasNotch = false;

    static constexpr qreal fallbackWidth = 24;

    // From the primary screen now.
    static NotchGeometry current();
    // The fallback on `screen` (1440 × 900 at the origin when there is none) with a top panel of
    // `topInset` (24 when there is none).
    static NotchGeometry fallback(std::optional<QRectF> screen, qreal topInset);

    // The notch itself, hanging from the screen's top edge.
    QRectF notchRect() const;
    // A rectangle of the given size hanging from the top edge, centred on the notch.
    QRectF rect(qreal width, qreal height) const;

    friend bool operator==(const NotchGeometry&, const NotchGeometry&) = default;
};

}  // namespace kestrin::ui
