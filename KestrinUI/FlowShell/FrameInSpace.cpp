/*
 * Tracks an item's geometry through signal connections and reports its frame from a queued call.
 * Setting the item or space rebuilds the connections in watch, each signal leads to schedule, and
 * report does the mapping and the comparison.
 */
#include "KestrinUI/FlowShell/FrameInSpace.h"

namespace kestrin::ui {

void FrameInSpace::setItem(QQuickItem* item) {
    if (item_ == item) return;
    item_ = item;
    watch();
    emit itemChanged();
}

void FrameInSpace::setSpace(QQuickItem* space) {
    if (space_ == space) return;
    space_ = space;
    // The same numbers mean another place in a new space, so the next frame must count as
    // unreported.
    last_.reset();
    watch();
    emit spaceChanged();
}

void FrameInSpace::watch() {
    for (const auto& connection : connections_) disconnect(connection);
    connections_.clear();
    // The chain up to the window's root and the space itself: a move of any of them moves the frame.
    QList<QQuickItem*> watched;
    for (auto* link = item_.data(); link; link = link->parentItem()) watched << link;
    if (space_) watched << space_.data();
    for (auto* link : watched) {
        for (const auto& signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                                   &QQuickItem::heightChanged})
            connections_ << connect(link, signal, this, &FrameInSpace::schedule);
        // A new parent changes the chain itself, so the connections are rebuilt from the item up.
        connections_ << connect(link, &QQuickItem::parentChanged, this, [this] {
            watch();
            schedule();
        });
    }
    schedule();
}

void FrameInSpace::schedule() {
    if (scheduled_ || !item_ || !space_) return;
    scheduled_ = true;
    // Queued, so several changes in one turn, such as x and then width, end in one report.
    QMetaObject::invokeMethod(this, &FrameInSpace::report, Qt::QueuedConnection);
}

void FrameInSpace::report() {
    scheduled_ = false;
    // Either item may have been destroyed since the call was queued.
    if (!item_ || !space_) return;
    const auto frame = item_->mapRectToItem(space_, QRectF(0, 0, item_->width(), item_->height()));
    if (last_ == frame) return;
    last_ = frame;
    emit frameChanged(frame);
}

}  // namespace kestrin::ui
