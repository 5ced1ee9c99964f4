/*
 * Adds a vertical offset and a centred scale to how an item is drawn, through one transform
 * appended to its list. The setters store a value and call update(), after which Qt Quick takes
 * the matrix from applyTo() again.
 */
#include "KestrinUI/Animated/ItemTransform.h"

#include <QMatrix4x4>

namespace kestrin::ui {

ItemTransform::ItemTransform(QQuickItem* item) : QQuickTransform(item), item_(item) {
    appendToItem(item);
    // The centre moves with the item's size.
    connect(item, &QQuickItem::widthChanged, this, &ItemTransform::update);
    connect(item, &QQuickItem::heightChanged, this, &ItemTransform::update);
}

void ItemTransform::setOffsetY(qreal offset) {
    if (offset == offsetY_) return;
    offsetY_ = offset;
    update();
}

void ItemTransform::setScale(qreal scale) {
    if (scale == scale_) return;
    scale_ = scale;
    update();
}

void ItemTransform::applyTo(QMatrix4x4* matrix) const {
    if (offsetY_ != 0) matrix->translate(0, static_cast<float>(offsetY_));
    if (scale_ == 1 || !item_) return;
    const auto centre = QPointF(item_->width() / 2, item_->height() / 2);
    // The last call acts on a point first: centre to origin, scale, then back. With width 100 and
    // scale 1.02, x = 100 becomes 50, 51, then 101.
    matrix->translate(static_cast<float>(centre.x()), static_cast<float>(centre.y()));
    matrix->scale(static_cast<float>(scale_), static_cast<float>(scale_));
    matrix->translate(static_cast<float>(-centre.x()), static_cast<float>(-centre.y()));
}

}  // namespace kestrin::ui
