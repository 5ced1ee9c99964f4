/*
 * Reports an item's arrivals and frame changes to the nearest GrowsScope, which does the growing.
 * The first setId connects the item's signals. Showing or changing parent queues one arrive, while
 * hiding or a change of geometry calls moved at once.
 */
#include "KestrinUI/Animated/Grows.h"

#include <QtQml/qqmlinfo.h>

#include "KestrinUI/Animated/GrowsScope.h"
#include "KestrinUI/Environment/Environment.h"

namespace kestrin::ui {

Grows::Grows(QObject* owner) : QObject(owner), item_(qobject_cast<QQuickItem*>(owner)) {
    if (!item_) qmlWarning(owner) << "Grows works on items only";
}

void Grows::setId(const QString& id) {
    if (id != id_) {
        id_ = id;
        emit idChanged();
    }
    // Connected only once, or each new id would double the reports. Later reports use the id held
    // at that moment.
    if (applied_ || !item_) return;
    applied_ = true;
    connect(item_, &QQuickItem::visibleChanged, this, [this] {
        if (item_->isVisible()) {
            arriveSoon();
        } else {
            // Leaves the frame of the hiding item with the scope, for a successor to grow from.
            moved();
        }
    });
    for (auto signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                        &QQuickItem::heightChanged}) {
        connect(item_, signal, this, &Grows::moved);
    }
    connect(item_, &QQuickItem::parentChanged, this, &Grows::arriveSoon);
    arriveSoon();
}

void Grows::arriveSoon() {
    if (pending_) return;
    // Once layouts have placed the item.
    pending_ = true;
    QMetaObject::invokeMethod(this, &Grows::arrive, Qt::QueuedConnection);
}

void Grows::arrive() {
    pending_ = false;
    // The item may have been hidden or destroyed since the call was queued.
    if (!item_ || !item_->isVisible()) return;
    if (auto* scope = GrowsScope::of(item_))
        scope->arrived(id_, item_, Environment::of(item_)->reduceMotion());
}

void Grows::moved() {
    if (!item_) return;
    if (auto* scope = GrowsScope::of(item_)) scope->moved(id_, item_);
}

}  // namespace kestrin::ui
