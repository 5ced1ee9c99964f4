#include "KestrinUI/Controls/ReadOnlyTextKeys.h"

#include <QKeyEvent>

namespace kestrin::ui {

bool ReadOnlyTextKeys::claims(const QKeyEvent& key) {
    return key.matches(QKeySequence::Copy) || key.matches(QKeySequence::SelectAll);
}

void ReadOnlyTextKeys::setText(QQuickItem* text) {
    if (text_ == text) return;
    if (text_) text_->removeEventFilter(this);
    text_ = text;
    if (text_) text_->installEventFilter(this);
    emit textChanged();
}

bool ReadOnlyTextKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched != text_.data() || event->type() != QEvent::ShortcutOverride) return false;
    // Answered here, so the text never sees it: it would leave every key claimed.
    event->setAccepted(claims(*static_cast<QKeyEvent*>(event)));
    return true;
}

}  // namespace kestrin::ui
