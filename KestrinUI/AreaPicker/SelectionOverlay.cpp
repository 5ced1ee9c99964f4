/*
 * Covers one screen with a frameless window and turns its input into calls on the selector, which
 * holds the state of the pick. Positions are passed on in global coordinates, so a drag that
 * crosses to another screen stays in one space.
 */
#include "SelectionOverlay.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include "AreaSelector.h"
#include "SelectionCanvas.h"

namespace kestrin::ui {

// The canvas is a child of the window's content item and is deleted with it.
SelectionOverlay::SelectionOverlay(AreaSelector& selector, QScreen* screen)
    : selector_(selector), canvas_(new SelectionCanvas(contentItem())) {
    setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint | Qt::Tool);
    setColor(Qt::transparent);
    setScreen(screen);
    setGeometry(screen->geometry());
    canvas_->setSize(screen->geometry().size());
    setCursor(Qt::CrossCursor);
}

void SelectionOverlay::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::RightButton) {
        selector_.cancel();
    } else if (event->button() == Qt::LeftButton) {
        selector_.begin(event->globalPosition());
    }
}

void SelectionOverlay::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    // A move event names no single button as its cause, so the held buttons are tested instead.
    if (event->buttons() & Qt::LeftButton) selector_.drag(event->globalPosition());
}

void SelectionOverlay::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) selector_.end(event->globalPosition());
}

void SelectionOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        selector_.cancel();
        return;
    }
    QQuickWindow::keyPressEvent(event);
}

}  // namespace kestrin::ui
