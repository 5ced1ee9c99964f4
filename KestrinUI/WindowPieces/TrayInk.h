#pragma once
#include <QColor>
#include <QImage>
#include <optional>

namespace kestrin::ui {

// How a tray icon is drawn to read on the panel it sits on. Linux trays do not tint template
// images, and the panel's look need not be the application's: a light panel under a dark look is
// common. Main thread.
struct TrayInk {
    // The foreground colour the XEmbed tray manager asks icons to draw in: the first of the colours
    // of `_NET_SYSTEM_TRAY_COLORS` on the owner of `_NET_SYSTEM_TRAY_S0`. None off X11, without a
    // tray manager, or when the manager gives no colours (StatusNotifierItem hosts never do).
    static std::optional<QColor> trayForeground();

    // The template's shape (only its alpha counts) for the panel: in `ink` when the tray gives one,
    // else light with a dark outline one point wide, which reads on light and dark panels alike.
    // Keeps the template's size and device pixel ratio.
    static QImage onPanel(const QImage& templateImage, const std::optional<QColor>& ink);
};

}  // namespace kestrin::ui
