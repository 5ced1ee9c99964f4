#pragma once
#include <QRectF>

namespace kestrin::ui {

// Between AppKit's bottom-left origin (y up) and Qt's top-left origin (y down) in a space of
// `height` (a screen's or a window's). Its own inverse; the one place the kit converts.
QRectF yFlipped(const QRectF& rect, qreal height);

}  // namespace kestrin::ui
