/*
 * Writes plain text to a clipboard held by a guarded pointer; without a clipboard both calls do
 * nothing.
 */
#include "KestrinUI/FlowShell/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace kestrin::ui {

Pasteboard::Pasteboard(QObject* parent) : Pasteboard(QGuiApplication::clipboard(), parent) {}

Pasteboard::Pasteboard(QClipboard* board, QObject* parent) : QObject(parent), board_(board) {}

void Pasteboard::clearContents() {
    if (board_) board_->clear();
}

void Pasteboard::setString(const QString& text) {
    if (!board_) return;
    // Not deleted here: setMimeData passes ownership to the clipboard.
    auto* data = new QMimeData;
    data->setText(text);
    board_->setMimeData(data);
}

}  // namespace kestrin::ui
