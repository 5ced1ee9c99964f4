/*
 * Holds at most one confirmation and tells QML of changes through a single signal. Records made
 * from QML wrap their JavaScript function, and `store`, `dismiss` and `confirm` all end in `set`.
 */
#include "KestrinUI/DoingPieces/PendingConfirm.h"

namespace kestrin::ui {

void PendingConfirm::set(std::optional<CountedConfirm> value) {
    // Two empty values count as the same, and two records by id alone: one with an equal id is
    // stored without a signal.
    const bool same = value.has_value() == value_.has_value() && (!value || value->id == value_->id);
    value_ = std::move(value);
    if (!same) emit changed();
}

CountedConfirm PendingConfirm::make(qint64 count, const QString& title, const QString& line,
                                    const QString& button, bool returnConfirms, const QJSValue& run) {
    return CountedConfirm(count, title, line, button, returnConfirms, [run]() mutable {
        if (run.isCallable()) run.call();
    });
}

void PendingConfirm::ask(qint64 count, const QString& title, const QString& line, const QString& button,
                         bool returnConfirms, const QJSValue& run) {
    make(count, title, line, button, returnConfirms, run).ask(*this);
}

void PendingConfirm::store(qint64 count, const QString& title, const QString& line, const QString& button,
                           bool returnConfirms, const QJSValue& run) {
    set(make(count, title, line, button, returnConfirms, run));
}

void PendingConfirm::dismiss() {
    set(std::nullopt);
}

void PendingConfirm::confirm() {
    if (!value_) return;
    // Moved out first, because `set` destroys the record that holds it.
    const auto run = std::move(value_->run);
    set(std::nullopt);
    if (run) run();
}

}  // namespace kestrin::ui
