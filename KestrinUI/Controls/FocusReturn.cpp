/*
 * Sorts each move of the window's active focus into three cases: inside the scope, around it, or
 * elsewhere. An item elsewhere is remembered, and a move from inside to around sends the focus
 * back to it. setScope watches for the scope changing windows, and follow reconnects to the new
 * window and reads its focus at once.
 */
#include "KestrinUI/Controls/FocusReturn.h"

namespace kestrin::ui {

void FocusReturn::setScope(QQuickItem* scope) {
    if (scope_ == scope) return;
    disconnect(windowChange_);
    scope_ = scope;
    before_ = nullptr;
    inside_ = false;
    if (scope_) windowChange_ = connect(scope_, &QQuickItem::windowChanged, this, &FocusReturn::follow);
    follow(scope_ ? scope_->window() : nullptr);
    emit scopeChanged();
}

void FocusReturn::follow(QQuickWindow* window) {
    disconnect(focusChange_);
    window_ = window;
    inside_ = false;
    if (!window_) return;
    focusChange_ = connect(window_, &QQuickWindow::activeFocusItemChanged, this, &FocusReturn::focusMoved);
    focusMoved();
}

void FocusReturn::focusMoved() {
    if (!scope_ || !window_) return;
    QQuickItem* item = window_->activeFocusItem();
    if (item && scope_->isAncestorOf(item)) {
        inside_ = true;
        return;
    }
    // The scope itself or one around it: where Qt leaves the keys when the item holding them goes.
    const bool around = !item || item == scope_ || item->isAncestorOf(scope_);
    const bool fellOut = inside_ && around;
    inside_ = false;
    // Focus that went elsewhere stays there, and that item becomes the one to return to.
    if (!around) {
        before_ = item;
        return;
    }
    if (fellOut && before_ && before_->window() == window_ && before_->isVisible() && before_->isEnabled())
        before_->forceActiveFocus(Qt::OtherFocusReason);
}

}  // namespace kestrin::ui
