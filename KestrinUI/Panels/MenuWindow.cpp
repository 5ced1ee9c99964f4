#include "KestrinUI/Panels/MenuWindow.h"

#include <QKeyEvent>
#include <QSurfaceFormat>

namespace kestrin::ui {

MenuWindow::MenuWindow(QWindow* parent) : QQuickWindow(parent) {
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // A clear colour shows what lies behind only with an alpha channel, asked before the window is made.
    QSurfaceFormat surface = format();
    surface.setAlphaBufferSize(8);
    setFormat(surface);
    setColor(Qt::transparent);
}

void MenuWindow::keyPressEvent(QKeyEvent* event) {
    QQuickWindow::keyPressEvent(event);
    // Without a focus item nothing could take the key, though the event comes back accepted.
    if ((activeFocusItem() && event->isAccepted()) || event->key() != Qt::Key_Escape) return;
    event->accept();
    onEscape();
}

}  // namespace kestrin::ui
