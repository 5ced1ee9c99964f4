#include "KestrinUI/Controls/PlainSelection.h"

#include <QGuiApplication>

#include "KestrinUI/Controls/UnbrokenPaths.h"

namespace kestrin::ui {

PlainSelection::PlainSelection(QObject* parent) : QObject(parent) {
    // Queued: the clipboard is set again once the item's own setting has returned.
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this, &PlainSelection::clipboardChanged,
            Qt::QueuedConnection);
}

QString PlainSelection::plain(const QQuickItem& text) {
    const auto shown = text.property("text").toString();
    const auto start = text.property("selectionStart").toInt();
    const auto end = text.property("selectionEnd").toInt();
    // What the part before the selection reads as, taken off what the text up to its end reads as:
    // a selection that begins between a space's two characters still reads that space.
    return UnbrokenPaths::copied(shown.left(end)).mid(UnbrokenPaths::copied(shown.left(start)).size());
}

void PlainSelection::setText(QQuickItem* text) {
    if (text_ == text) return;
    text_ = text;
    emit textChanged();
}

void PlainSelection::clipboardChanged(QClipboard::Mode mode) {
    auto* board = QGuiApplication::clipboard();
    const bool held = mode == QClipboard::Selection ? board->ownsSelection() : board->ownsClipboard();
    if (!text_ || !held || text_->property("selectedText").toString().isEmpty()) return;
    const auto carried = board->text(mode);
    const auto read = plain(*text_);
    if (carried != read && UnbrokenPaths::copied(carried) == read) board->setText(read, mode);
}

}  // namespace kestrin::ui
