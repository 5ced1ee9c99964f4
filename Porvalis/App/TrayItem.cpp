/*
 * Applies the visibility rule at construction and at each change of the model's setting, and calls
 * setShown only when the outcome differs from the last one.
 */
#include "Porvalis/App/TrayItem.h"

namespace porvalis {

TrayItem::TrayItem(PorvalisModel& model, Parts parts, QObject* parent)
    : QObject(parent), model_(model), parts_(std::move(parts)) {
    connect(&model_, &PorvalisModel::showInMenuBarChanged, this, &TrayItem::sync);
    sync();
}

void TrayItem::activate() {
    if (shown_) parts_.open();
}

void TrayItem::sync() {
    const bool shown = parts_.available && model_.showInMenuBar();
    if (shown == shown_) return;
    shown_ = shown;
    parts_.setShown(shown);
}

}  // namespace porvalis
