#pragma once
#include <QPointer>
#include <QQuickItem>

namespace kestrin::ui {

// A transform the kit's modifiers add to an item of the owner's, so that their motion leaves the
// item's own position, scale and transforms alone: a vertical offset, then a scale about the item's
// centre.
class ItemTransform : public QQuickTransform {
public:
    // Appends itself to the item's transforms; owned by the item.
    explicit ItemTransform(QQuickItem* item);

    void setOffsetY(qreal offset);
    void setScale(qreal scale);
    qreal offsetY() const { return offsetY_; }
    qreal scale() const { return scale_; }

    void applyTo(QMatrix4x4* matrix) const override;

private:
    QPointer<QQuickItem> item_;
    qreal offsetY_ = 0;
    qreal scale_ = 1;
};

}  // namespace kestrin::ui
