/*
 * Shows one undo note at a time and times it out. Showing, clearing, undoing and expiry all pass
 * through `setNote`, which stops the old clock before a new note starts its own.
 */
#include "KestrinUI/DoingPieces/UndoLineController.h"

#include <chrono>

#include "KestrinUI/Core/QtScheduler.h"
#include "KestrinUI/DoingPieces/Announce.h"

namespace kestrin::ui {

UndoLineController::UndoLineController(QObject* parent) : UndoLineController(QtScheduler::shared(), parent) {}

UndoLineController::UndoLineController(std::shared_ptr<Scheduler> scheduler, QObject* parent)
    : QObject(parent), scheduler_(std::move(scheduler)) {}

UndoLineController::~UndoLineController() {
    // The scheduler is shared and can outlive this object, while the pending callback holds
    // `this`.
    if (expiry_) expiry_->cancel();
}

void UndoLineController::setNote(std::optional<UndoNote> note) {
    if (note == note_) return;
    if (expiry_) expiry_->cancel();
    expiry_.reset();
    note_ = std::move(note);
    emit changed();
    if (note_) appear();
}

void UndoLineController::appear() {
    // `offscreen_` counts only at this moment; changing it later neither announces the current
    // note nor touches its clock.
    if (!offscreen_) Announce::say(note_->text);
    const auto lifetime = std::chrono::duration<double>(UndoNote::lifetime);
    expiry_ = scheduler_->after(std::chrono::duration_cast<Scheduler::Clock::duration>(lifetime),
                                [this] { setNote(std::nullopt); });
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
    // Taken out before clearing, which destroys the note and its function.
    const auto action = std::move(note_->undo);
    setNote(std::nullopt);
    if (action) action();
}

}  // namespace kestrin::ui
