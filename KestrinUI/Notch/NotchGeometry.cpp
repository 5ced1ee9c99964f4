/*
 * Works out where a notch panel hangs from the primary screen's frame and the space reserved at
 * its top.
 */
#include "NotchGeometry.h"

#include <QGuiApplication>
#include <QScreen>

namespace kestrin::ui {

NotchGeometry NotchGeometry::current() {
    const auto* primary = QGuiApplication::primaryScreen();
    if (!primary) return fallback(std::nullopt, 0);
    const auto frame = QRectF(primary->geometry());
    // Subtracting the screen's own top matters when it is not at 0: 1112 - 1080 gives 32.
    return fallback(frame, primary->availableGeometry().top() - primary->geometry().top());
}

NotchGeometry NotchGeometry::fallback(std::optional<QRectF> screen, qreal topInset) {
    const auto frame = screen.value_or(QRectF(0, 0, 1440, 900));
    // An inset of 0, as with a panel at the bottom, gives a height of 24.
    return {frame, frame.center().x(), QSizeF(fallbackWidth, topInset > 0 ? topInset : 24), false};
}

QRectF NotchGeometry::notchRect() const {
    return rect(notch.width(), notch.height());
}

QRectF NotchGeometry::rect(qreal width, qreal height) const {
    // With centerX 720 and width 24, x is 708.
    return {centerX - width / 2, screen.top(), width, height};
}

}  // namespace kestrin::ui
