#include "KestrinUI/Animated/GrowsScope.h"

#include <QtQml/qqmlinfo.h>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QQmlComponent>
#include <QQmlEngine>
#include <cmath>
#include <limits>

#include "KestrinUI/Core/Motion.h"

namespace kestrin::ui {
namespace {

const char* const proxySource = "import QtQuick\nShaderEffectSource { live: true; hideSource: true }\n";

}  // namespace

GrowsScope::GrowsScope(QQuickItem* parent) : QQuickItem(parent) {}

GrowsScope* GrowsScope::of(QQuickItem* item) {
    // The search starts at the parent, so a scope asked about itself finds an outer one.
    for (auto* above = item ? item->parentItem() : nullptr; above; above = above->parentItem()) {
        if (auto* scope = qobject_cast<GrowsScope*>(above)) return scope;
    }
    return nullptr;
}

QRectF GrowsScope::frameOf(QQuickItem* item) const {
    return item->mapRectToItem(this, QRectF(0, 0, item->width(), item->height()));
}

void GrowsScope::moved(const QString& id, QQuickItem* item) {
    auto& seen = seen_[id];
    // While another visible item holds the id, its record stays and this item's move is ignored.
    if (seen.item && seen.item != item && seen.item->isVisible()) return;
    seen = {item, frameOf(item)};
}

void GrowsScope::arrived(const QString& id, QQuickItem* item, bool reduced) {
    // A copy, taken before the record is overwritten below. An unknown id gives an empty record
    // with a null frame.
    const auto before = seen_.value(id);
    const auto frame = frameOf(item);
    seen_[id] = {item, frame};
    // The QPointer turns null when the old item is destroyed, while its frame stays in the record.
    const bool gone = !before.item || (before.item != item && !before.item->isVisible());
    if (reduced || before.frame.isNull() || before.item == item || !gone || before.frame == frame) return;
    fly(item, before.frame, frame);
}

void GrowsScope::fly(QQuickItem* item, QRectF from, QRectF to) {
    auto* engine = qmlEngine(this);
    if (!engine) return;
    QQmlComponent component(engine);
    component.setData(proxySource, QUrl(QStringLiteral("GrowsScopeProxy.qml")));
    auto* proxy = qobject_cast<QQuickItem*>(component.create());
    if (!proxy) {
        qmlWarning(this) << component.errorString();
        return;
    }
    // The QObject parent owns the picture, so it goes with the scope if a flight is cut short; the
    // parent item makes it part of the scene.
    proxy->setParent(this);
    proxy->setParentItem(this);
    proxy->setZ(std::numeric_limits<qreal>::max());
    proxy->setProperty("sourceItem", QVariant::fromValue(item));
    proxy->setPosition(from.topLeft());
    proxy->setSize(from.size());

    const auto spring = Motion::snappy();
    // The spring's duration is in seconds and the animation's in milliseconds, so 0.5 becomes 500.
    const auto milliseconds = static_cast<int>(std::lround(spring.duration * 1000));
    auto* group = new QParallelAnimationGroup(proxy);
    const struct {
        const char* property;
        qreal from;
        qreal to;
    } tracks[] = {{"x", from.x(), to.x()},
                  {"y", from.y(), to.y()},
                  {"width", from.width(), to.width()},
                  {"height", from.height(), to.height()}};
    // All four tracks share one duration and curve, so position and size arrive together.
    for (const auto& track : tracks) {
        auto* animation = new QPropertyAnimation(proxy, track.property, group);
        animation->setStartValue(track.from);
        animation->setEndValue(track.to);
        animation->setDuration(milliseconds);
        animation->setEasingCurve(spring.easing);
        group->addAnimation(animation);
    }
    ++flights_;
    emit flightsChanged();
    connect(group, &QAbstractAnimation::finished, this, [this, proxy] {
        // Deleted later because the group that is emitting this signal is the proxy's child. With
        // the proxy gone, the source item is no longer hidden.
        proxy->deleteLater();
        --flights_;
        emit flightsChanged();
    });
    group->start();
}

}  // namespace kestrin::ui
