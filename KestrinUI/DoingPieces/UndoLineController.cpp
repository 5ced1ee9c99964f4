#include "KestrinUI/DoingPieces/UndoLineController.h"

#include "KestrinUI/DoingPieces/Announce.h"

namespace kestrin::ui {

UndoLineController::UndoLineController(QObject* parent)
    : UndoLineController(std::make_unique<OneShot>(), parent) {}

UndoLineController::UndoLineController(std::unique_ptr<OneShot> clock, QObject* parent)
    : QObject(parent), clock_(std::move(clock)) {}

UndoLineController::~UndoLineController() {
    clock_->cancel();
}

void UndoLineController::setNote(std::optional<UndoNote> note) {
    if (note == note_) return;
    if (note_) clock_->cancel();
    note_ = std::move(note);
    emit changed();
    if (note_) appear();
}

void UndoLineController::appear() {
    if (!offscreen_) Announce::say(note_->text);
    clock_->schedule(UndoNote::lifetime, [this, shownId = note_->id] {
        if (note_ && note_->id == shownId) setNote(std::nullopt);
    });
}

void UndoLineController::setOffscreen(bool offscreen) {
    if (offscreen == offscreen_) return;
    offscreen_ = offscreen;
    emit offscreenChanged();
}

void UndoLineController::show(const QString& text, const QJSValue& undo) {
    setNote(UndoNote(text, [undo]() mutable {
        if (undo.isCallable()) undo.call();
    }));
}

void UndoLineController::clear() {
    setNote(std::nullopt);
}

void UndoLineController::undo() {
    if (!note_) return;
    const auto action = std::move(note_->undo);
    setNote(std::nullopt);
    if (action) action();
}

}  // namespace kestrin::ui
