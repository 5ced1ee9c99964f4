#include "KestrinUI/Windows/EscapeWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSurfaceFormat>

#include "KestrinUI/Windows/EscapeRule.h"

namespace kestrin::ui {

EscapeWindow::EscapeWindow(QWindow* parent) : QQuickWindow(parent) {
    setFlags(Qt::Window | Qt::FramelessWindowHint);
    // A clear colour shows what lies behind only with an alpha channel, asked before the window is made.
    QSurfaceFormat surface = format();
    surface.setAlphaBufferSize(8);
    setFormat(surface);
    setColor(Qt::transparent);
}

void EscapeWindow::closeWithoutAsking() {
    bypassing_ = true;
    close();
    bypassing_ = false;
}

void EscapeWindow::keyPressEvent(QKeyEvent* event) {
    QQuickWindow::keyPressEvent(event);
    // Without a focus item nothing could take the key, though the event comes back accepted.
    if (activeFocusItem() && event->isAccepted()) return;
    if (closesOnEscape_ && EscapeRule::closes(event->key(), event->modifiers())) {
        event->accept();
        close();
    }
}

void EscapeWindow::mousePressEvent(QMouseEvent* event) {
    QQuickWindow::mousePressEvent(event);
    // A press no item took lands on the background, which moves the window as a title bar would.
    if (!event->isAccepted() && event->button() == Qt::LeftButton) {
        event->accept();
        startSystemMove();
    }
}

void EscapeWindow::closeEvent(QCloseEvent* event) {
    if (!bypassing_ && shouldClose_ && !shouldClose_()) {
        event->ignore();
        return;
    }
    emit willClose();
    QQuickWindow::closeEvent(event);
}

}  // namespace kestrin::ui
