/*
 * Gives an item its hover effect by building one QML layer the first time a radius is assigned,
 * then forwarding later radius changes to that layer. The layer's hovering state is read back
 * through its property, and its change signal is passed on as this object's own. Without an item
 * or a QML engine no layer is made, and the next radius assignment tries again.
 */
#include "KestrinUI/Animated/HoverLift.h"

#include <QtQml/qqmlinfo.h>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

namespace kestrin::ui {

HoverLift::HoverLift(QObject* owner) : QObject(owner), item_(qobject_cast<QQuickItem*>(owner)) {
    if (!item_) qmlWarning(owner) << "HoverLift works on items only";
}

void HoverLift::setRadius(qreal radius) {
    if (radius != radius_) {
        radius_ = radius;
        emit radiusChanged();
    }
    // Reached even when the radius is unchanged: assigning 0, the default, must still create the
    // layer.
    if (layer_) {
        layer_->setProperty("radius", radius_);
    } else {
        makeLayer();
    }
}

bool HoverLift::hovering() const {
    return layer_ && layer_->property("hovering").toBool();
}

void HoverLift::makeLayer() {
    auto* engine = item_ ? qmlEngine(item_) : nullptr;
    if (!engine) return;
    QQmlComponent component(
        engine, QUrl(QStringLiteral("qrc:/qt-project.org/imports/KestrinUI/Animated/HoverLiftLayer.qml")));
    // Made in place, as the item's child from the start.
    auto* made =
        component.createWithInitialProperties({{QStringLiteral("parent"), QVariant::fromValue(item_.data())},
                                               {QStringLiteral("target"), QVariant::fromValue(item_.data())},
                                               {QStringLiteral("radius"), radius_}},
                                              qmlContext(item_));
    layer_ = qobject_cast<QQuickItem*>(made);
    if (!layer_) {
        qmlWarning(item_) << component.errorString();
        delete made;
        return;
    }
    // The visual parent set above does not own the layer; this QObject parent is what deletes it.
    layer_->setParent(this);
    connect(layer_, SIGNAL(hoveringChanged()), this, SIGNAL(hoveringChanged()));
}

}  // namespace kestrin::ui
