/*
 * Follows an item from window to window and reports when the current one comes on or goes off
 * screen. Window changes, visibility changes and filtered expose or hide events lead to
 * `update()`, which compares the result with `last_` and queues the signal.
 */
#include "KestrinUI/WindowPieces/OnScreen.h"

#include <QEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace kestrin::ui {

OnScreen::OnScreen(QObject* owner) : QObject(owner), item_(qobject_cast<QQuickItem*>(owner)) {
    // An owner that is not an item leaves nothing to follow, so `changed` never fires for it.
    if (!item_) return;
    connect(item_, &QQuickItem::windowChanged, this, &OnScreen::follow);
    follow(item_->window());
}

void OnScreen::follow(QQuickWindow* window) {
    for (const auto& connection : following_) disconnect(connection);
    following_.clear();
    // `window_` is null here if the old window was already destroyed.
    if (window_) window_->removeEventFilter(this);
    window_ = window;
    if (window_) {
        following_.append(connect(window_, &QWindow::visibilityChanged, this, &OnScreen::update));
        window_->installEventFilter(this);
    }
    update();
}

bool OnScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && (event->type() == QEvent::Expose || event->type() == QEvent::Hide)) {
        // After the window has taken the event, so that isExposed() answers anew.
        QMetaObject::invokeMethod(this, &OnScreen::update, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void OnScreen::update() {
    const bool visible = window_ && window_->isVisible() && window_->visibility() != QWindow::Minimized &&
                         window_->isExposed();
    if (visible == last_) return;
    last_ = visible;
    // The value is captured, so two quick flips still arrive as two reports in order, though
    // `last_` is already ahead of them.
    QMetaObject::invokeMethod(
        this, [this, visible] { emit changed(visible); }, Qt::QueuedConnection);
}

}  // namespace kestrin::ui
