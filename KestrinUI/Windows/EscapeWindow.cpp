#include "KestrinUI/Windows/EscapeWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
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

bool EscapeWindow::event(QEvent* event) {
    const bool handled = QQuickWindow::event(event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            // A press no item or handler grabbed lands on the background, which moves the window as a
            // title bar would. Asked after delivery: the window's own mousePressEvent runs before the items.
            auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() != Qt::LeftButton || press->pointCount() != 1) return handled;
            const auto& point = press->point(0);
            if (press->exclusiveGrabber(point) || !press->passiveGrabbers(point).isEmpty()) return handled;
            // Wayland places windows itself; on X11 Qt 6.4's system move starts from a wrong point.
            if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
                startSystemMove();
            } else {
                drag_ = Drag{press->globalPosition().toPoint(), position()};
                setMouseGrabEnabled(true);
            }
            return true;
        }
        case QEvent::MouseMove: {
            if (!drag_) return handled;
            auto* move = static_cast<QMouseEvent*>(event);
            // A release lost to another grab ends the drag at the next move without the button.
            if (!(move->buttons() & Qt::LeftButton)) {
                endDrag();
                return handled;
            }
            setPosition(drag_->window + move->globalPosition().toPoint() - drag_->pointer);
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (!drag_ || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return handled;
            endDrag();
            return true;
        default:
            return handled;
    }
}

void EscapeWindow::endDrag() {
    drag_.reset();
    setMouseGrabEnabled(false);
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
