/*
 * Turns a flag on at a press and off through a scheduled callback, signalling only real changes.
 */
#include "KestrinUI/Settings/CopiedFlag.h"

#include <QPointer>

#include "KestrinUI/Core/QtScheduler.h"

namespace kestrin::ui {

CopiedFlag::CopiedFlag(QObject* parent) : QObject(parent), scheduler_(QtScheduler::shared()) {}

void CopiedFlag::press() {
    set(true);
    // The guarded pointer makes a reset that outlives the flag do nothing.
    scheduler_->after(resetAfter, [self = QPointer<CopiedFlag>(this)] {
        if (self) self->set(false);
    });
}

void CopiedFlag::set(bool copied) {
    if (copied_ == copied) return;
    copied_ = copied;
    emit copiedChanged();
}

}  // namespace kestrin::ui
