#pragma once
#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <optional>

namespace kestrin::ui {

// Reports `item`'s frame mapped into `space` (the item that declares a window's coordinate space):
// once when both are set and laid out, then after every move or resize of the item or of any item
// between it and the window. Changes within one event-loop turn are reported once, and only a
// frame that differs from the last report is reported. Without `space` nothing is reported.
class FrameInSpace : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(QQuickItem* space READ space WRITE setSpace NOTIFY spaceChanged)

public:
    using QObject::QObject;

    QQuickItem* item() const { return item_; }
    void setItem(QQuickItem* item);
    QQuickItem* space() const { return space_; }
    void setSpace(QQuickItem* space);

signals:
    void itemChanged();
    void spaceChanged();
    void frameChanged(const QRectF& frame);

private:
    void watch();
    void schedule();
    void report();

    QPointer<QQuickItem> item_;
    QPointer<QQuickItem> space_;
    QList<QMetaObject::Connection> connections_;
    std::optional<QRectF> last_;
    bool scheduled_ = false;
};

}  // namespace kestrin::ui
