#include "KestrinUI/Settings/CopiedFlag.h"

#include <QPointer>
#include <QTimer>

namespace kestrin::ui {

CopiedFlag::CopiedFlag(QObject* parent) : QObject(parent) {
    schedule_ = [this](std::chrono::milliseconds delay, std::function<void()> action) {
        QTimer::singleShot(delay, this, std::move(action));
    };
}

void CopiedFlag::press() {
    set(true);
    schedule_(resetAfter, [self = QPointer<CopiedFlag>(this)] {
        if (self) self->set(false);
    });
}

void CopiedFlag::set(bool copied) {
    if (copied_ == copied) return;
    copied_ = copied;
    emit copiedChanged();
}

}  // namespace kestrin::ui
