#include "KestrinUI/Animated/Arrive.h"

#include <QtQml/qqmlinfo.h>
#include <QPauseAnimation>
#include <QQuickWindow>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>
#include <cmath>

#include "KestrinUI/Animated/ArriveDelay.h"
#include "KestrinUI/Animated/FirstFrame.h"
#include "KestrinUI/Animated/ItemTransform.h"
#include "KestrinUI/Core/Motion.h"
#include "KestrinUI/Environment/Environment.h"

namespace kestrin::ui {

Arrive::Arrive(QObject* owner) : QObject(owner), item_(qobject_cast<QQuickItem*>(owner)) {
    if (!item_) qmlWarning(owner) << "Arrive works on items only";
}

void Arrive::setIndex(int index) {
    if (index != index_) {
        index_ = index;
        emit indexChanged();
    }
    if (applied_ || !item_) return;
    applied_ = true;
    transform_ = new ItemTransform(item_);
    connect(Environment::of(item_), &Environment::offscreenChanged, this, &Arrive::rest);
    rest();
    connect(item_, &QQuickItem::windowChanged, this, &Arrive::follow);
    follow();
}

void Arrive::rest() {
    // Off screen the item is drawn in place whether or not its window shows; on screen it waits.
    if (shown_ || !item_) return;
    item_->setOpacity(Environment::of(item_)->offscreen() ? 1 : 0);
}

void Arrive::follow() {
    auto* window = item_ ? item_->window() : nullptr;
    if (shown_ || !window) return;
    // An item that comes before its window's first frame (with the window, or from a view laying
    // that frame out) is part of it, and the first frame shows it whole.
    if (FirstFrame::ahead(*window)) {
        standInPlace();
        return;
    }
    if (pending_) return;
    // Like an on-appear action: after the item's first values, including its environment, are set.
    pending_ = true;
    QMetaObject::invokeMethod(this, &Arrive::appear, Qt::QueuedConnection);
}

void Arrive::standInPlace() {
    shown_ = true;
    item_->setOpacity(1);
    transform_->setOffsetY(0);
    emit shownChanged();
}

void Arrive::appear() {
    pending_ = false;
    if (shown_ || !item_) return;
    shown_ = true;
    emit shownChanged();
    const auto* environment = Environment::of(item_);
    if (environment->offscreen()) {
        item_->setOpacity(1);
        return;
    }
    const bool reduced = environment->reduceMotion();
    const auto timing = Motion::timing(MotionSpec::glide, reduced);
    const qreal from = reduced ? 0 : rise;
    transform_->setOffsetY(from);
    if (!timing) {
        item_->setOpacity(1);
        transform_->setOffsetY(0);
        return;
    }
    auto* group = new QSequentialAnimationGroup(this);
    group->addPause(static_cast<int>(std::lround(ArriveDelay::of(index_, reduced) * 1000)));
    auto* fade = new QVariantAnimation(group);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(static_cast<int>(std::lround(timing->duration * 1000)));
    fade->setEasingCurve(timing->easing);
    connect(fade, &QVariantAnimation::valueChanged, this, [this, from](const QVariant& value) {
        const auto progress = value.toReal();
        if (item_) item_->setOpacity(progress);
        transform_->setOffsetY(from * (1 - progress));
    });
    group->addAnimation(fade);
    animation_ = group;
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace kestrin::ui
