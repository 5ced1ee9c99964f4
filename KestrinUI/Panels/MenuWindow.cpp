#include "KestrinUI/Panels/MenuWindow.h"

#include <QKeyEvent>
#include <QSurfaceFormat>

#include "KestrinUI/X11/X11Props.h"

namespace kestrin::ui {

MenuWindow::MenuWindow(QWindow* parent) : QQuickWindow(parent) {
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // A clear colour shows what lies behind only with an alpha channel, asked before the window is made.
    QSurfaceFormat surface = format();
    surface.setAlphaBufferSize(8);
    setFormat(surface);
    setColor(Qt::transparent);
}

void MenuWindow::showEvent(QShowEvent* event) {
    QQuickWindow::showEvent(event);
    // Before Qt maps the window, which keeps states set here beside its own; the window manager
    // drops them when the window is hidden, so at every showing.
    if (!X11Props::available()) return;
    const auto id = static_cast<X11Props::Window>(winId());
    X11Props::setAtoms(id, "_NET_WM_WINDOW_TYPE", {X11Props::atom("_NET_WM_WINDOW_TYPE_POPUP_MENU")});
    X11Props::setAtoms(
        id, "_NET_WM_STATE",
        {X11Props::atom("_NET_WM_STATE_SKIP_TASKBAR"), X11Props::atom("_NET_WM_STATE_SKIP_PAGER")});
}

void MenuWindow::keyPressEvent(QKeyEvent* event) {
    QQuickWindow::keyPressEvent(event);
    // Without a focus item nothing could take the key, though the event comes back accepted.
    if ((activeFocusItem() && event->isAccepted()) || event->key() != Qt::Key_Escape) return;
    event->accept();
    onEscape();
}

}  // namespace kestrin::ui
