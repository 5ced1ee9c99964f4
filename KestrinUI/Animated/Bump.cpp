/*
 * Plays a short swell on the attached item whenever its trigger value changes. setTrigger filters
 * out the first value and repeats, then play rebuilds the two steps and feeds their values to an
 * ItemTransform. The transform and the animation group are made at the first play and reused after
 * that. The peak is read as play starts, so a new scale shows from the next bump on.
 */
#include "KestrinUI/Animated/Bump.h"

#include <QtQml/qqmlinfo.h>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>

#include "KestrinUI/Animated/ItemTransform.h"
#include "KestrinUI/Core/Motion.h"
#include "KestrinUI/Environment/Environment.h"

namespace kestrin::ui {

Bump::Bump(QObject* owner) : QObject(owner), item_(qobject_cast<QQuickItem*>(owner)) {
    if (!item_) qmlWarning(owner) << "Bump works on items only";
}

void Bump::setTrigger(const QVariant& trigger) {
    if (trigger_ && *trigger_ == trigger) return;
    // Read before trigger_ is filled. The empty optional marks the first value, so an invalid
    // QVariant set first counts as a value too.
    const bool first = !trigger_;
    trigger_ = trigger;
    emit triggerChanged();
    if (!first) play();
}

void Bump::setScale(qreal scale) {
    if (scale == scale_) return;
    scale_ = scale;
    emit scaleChanged();
}

bool Bump::running() const {
    return animation_ && animation_->state() == QAbstractAnimation::Running;
}

void Bump::play() {
    if (!item_ || Environment::of(item_)->reduceMotion()) return;
    if (!transform_) {
        transform_ = new ItemTransform(item_);
        animation_ = new QSequentialAnimationGroup(this);
        connect(animation_, &QAbstractAnimation::stateChanged, this, &Bump::runningChanged);
    }
    // clear deletes the old steps, so the group is stopped first and refilled with the current
    // peak.
    animation_->stop();
    animation_->clear();
    const auto springy = Motion::springy();
    const struct {
        qreal from;
        qreal to;
        int milliseconds;
    } keyframes[] = {{1, scale_, 100}, {scale_, 1, 250}};
    for (const auto& keyframe : keyframes) {
        auto* step = new QVariantAnimation(animation_);
        step->setStartValue(keyframe.from);
        step->setEndValue(keyframe.to);
        step->setDuration(keyframe.milliseconds);
        step->setEasingCurve(springy.easing);
        connect(step, &QVariantAnimation::valueChanged, transform_,
                [transform = transform_](const QVariant& value) { transform->setScale(value.toReal()); });
        animation_->addAnimation(step);
    }
    // A bump cut short leaves the item part-way, so it goes back to 1 before the new run.
    transform_->setScale(1);
    animation_->start();
}

}  // namespace kestrin::ui
