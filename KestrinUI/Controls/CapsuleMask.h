#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QSizeF>

namespace kestrin::ui {

// A containment mask that takes clicks over the capsule of `item` (a rounded rectangle whose ends
// are half circles) and nowhere outside it: `containmentMask: CapsuleMask { item: pill }`.
class CapsuleMask : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged)

public:
    using QObject::QObject;

    static bool inside(QSizeF size, QPointF point);

    QQuickItem* item() const { return item_; }
    void setItem(QQuickItem* item);
    // In the item's own coordinates, as Qt Quick asks a mask.
    Q_INVOKABLE bool contains(const QPointF& point) const;

signals:
    void itemChanged();

private:
    QPointer<QQuickItem> item_;
};

}  // namespace kestrin::ui
