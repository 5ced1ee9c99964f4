/*
 * Keeps the X11 background of the item's window in the window's own colour. follow() moves the
 * event filter and the colour connection to the current window, and apply() runs at once, on each
 * colour change and when the native surface is created.
 */
#include "KestrinUI/Backdrop/WindowFill.h"

#include <QPlatformSurfaceEvent>

#include "KestrinUI/X11/X11Props.h"

namespace kestrin::ui {

void WindowFill::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange) follow(data.window);
}

void WindowFill::follow(QQuickWindow* window) {
    if (window_ == window) return;
    // Without this the former window's colour changes would go on calling apply().
    if (window_) {
        window_->removeEventFilter(this);
        disconnect(colorChanges_);
    }
    window_ = window;
    if (!window_) return;
    // The native window is made when the window is first shown: filled then, before it is mapped.
    window_->installEventFilter(this);
    colorChanges_ = connect(window_, &QQuickWindow::colorChanged, this, &WindowFill::apply);
    apply();
}

bool WindowFill::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceCreated)
        apply();
    return QQuickItem::eventFilter(watched, event);
}

void WindowFill::apply() {
    // The handle is tested first because winId() would itself create the native window.
    if (!window_ || !window_->handle() || !X11Props::available()) return;
    X11Props::setBackground(static_cast<X11Props::Window>(window_->winId()), window_->color().rgba());
}

}  // namespace kestrin::ui
