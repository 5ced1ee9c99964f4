/*
 * Filters a text item's key events so that it claims just Copy and Select All ahead of shortcuts.
 * The Copy press is then handled here with PlainSelection's reading of the selection, while Select
 * All goes on to the text item.
 */
#include "KestrinUI/Controls/ReadOnlyTextKeys.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

#include "KestrinUI/Controls/PlainSelection.h"

namespace kestrin::ui {

bool ReadOnlyTextKeys::claims(const QKeyEvent& key) {
    return key.matches(QKeySequence::Copy) || key.matches(QKeySequence::SelectAll);
}

void ReadOnlyTextKeys::setText(QQuickItem* text) {
    if (text_ == text) return;
    // The filter moves with the property, so the former item gets its own key handling back.
    if (text_) text_->removeEventFilter(this);
    text_ = text;
    if (text_) text_->installEventFilter(this);
    emit textChanged();
}

bool ReadOnlyTextKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched != text_.data()) return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Answered here, so the text never sees it: it would leave every key claimed.
        event->setAccepted(claims(*static_cast<QKeyEvent*>(event)));
        return true;
    }
    if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
        return false;
    // With nothing selected the clipboard keeps its contents, but the key press is still consumed.
    if (!text_->property("selectedText").toString().isEmpty())
        QGuiApplication::clipboard()->setText(PlainSelection::plain(*text_));
    event->accept();
    return true;
}

}  // namespace kestrin::ui
