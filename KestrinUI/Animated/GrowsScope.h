#pragma once
#include <QtQml/qqmlregistration.h>
#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>

namespace kestrin::ui {

// The space in which items with the same `Grows.id` grow from one another. Qt has no matched
// geometry: the scope remembers each id's last frame (in its own coordinates) and, when an item
// arrives with the id of one that has gone (hidden or destroyed), flies a live picture of the new
// item from the old frame to its own, above everything in the scope, with the snappy spring. The
// item itself is hidden during the flight. With reduced motion items simply come and go.
class GrowsScope : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int flights READ flights NOTIFY flightsChanged)

public:
    explicit GrowsScope(QQuickItem* parent = nullptr);

    // The nearest scope above `item`, or none.
    static GrowsScope* of(QQuickItem* item);

    // `item`, showing with `id`, is at its frame now; it grows from a gone item's frame of the id.
    void arrived(const QString& id, QQuickItem* item, bool reduced);
    // `item` moved, or is about to go.
    void moved(const QString& id, QQuickItem* item);
    // Flights under way.
    int flights() const { return flights_; }

signals:
    void flightsChanged();

private:
    struct Seen {
        QPointer<QQuickItem> item;
        QRectF frame;
    };
    QRectF frameOf(QQuickItem* item) const;
    void fly(QQuickItem* item, QRectF from, QRectF to);

    QHash<QString, Seen> seen_;
    int flights_ = 0;
};

}  // namespace kestrin::ui
