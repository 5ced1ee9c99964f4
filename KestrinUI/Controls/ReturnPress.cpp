/*
 * Sits as an event filter on one button and turns Return or Enter into a Space event of the same
 * type, sent to that button. Accepting the shortcut override first is what makes Qt deliver the
 * key as an ordinary press afterwards.
 */
#include "KestrinUI/Controls/ReturnPress.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace kestrin::ui {

bool ReturnPress::presses(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void ReturnPress::setButton(QQuickItem* button) {
    if (button_ == button) return;
    if (button_) button_->removeEventFilter(this);
    button_ = button;
    if (button_) button_->installEventFilter(this);
    emit buttonChanged();
}

bool ReturnPress::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (watched != button_.data() ||
        (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!presses(*key)) return false;
    // Repeats are swallowed, not passed on, so a held key neither presses again nor reaches a
    // handler further up.
    if (type == QEvent::ShortcutOverride || key->isAutoRepeat()) {
        event->accept();
        return true;
    }
    // The button's own Space handling: its pressed look, `pressed`, `released` and `clicked` in order.
    QKeyEvent space(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    // This event passes through the same filter, where `presses` turns Space down, so it reaches
    // the button without recursion.
    QCoreApplication::sendEvent(button_, &space);
    event->setAccepted(space.isAccepted());
    return true;
}

}  // namespace kestrin::ui
