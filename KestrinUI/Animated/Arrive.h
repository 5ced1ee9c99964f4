#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

class QAbstractAnimation;

namespace kestrin::ui {

class ItemTransform;

// `Arrive.index: i` on any item that comes to a window on screen: after
// `ArriveDelay::of(i, reduced)`, it fades in and rises 8 points into place with the glide timing;
// with reduced motion it only fades in (0.15 s). An item that comes before its window's first frame
// (with the window, or made by a view while it lays that frame out) is drawn in place, so that the
// first frame shows it; so is every item off screen. An item arrives once. The fade is the item's
// own `opacity`.
class Arrive : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Arrive is an attached type")
    QML_ATTACHED(Arrive)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
    static constexpr qreal rise = 8;

    explicit Arrive(QObject* owner);
    static Arrive* qmlAttachedProperties(QObject* owner) { return new Arrive(owner); }

    int index() const { return index_; }
    void setIndex(int index);
    // True from the moment the item starts to arrive (or is drawn in place off screen).
    bool shown() const { return shown_; }

signals:
    void indexChanged();
    void shownChanged();

private:
    void follow();
    void appear();
    // Shown for good, without arriving.
    void standInPlace();
    // Before arriving: in place off screen, else hidden.
    void rest();

    QPointer<QQuickItem> item_;
    ItemTransform* transform_ = nullptr;
    QPointer<QAbstractAnimation> animation_;
    int index_ = 0;
    bool applied_ = false;
    bool pending_ = false;
    bool shown_ = false;
};

}  // namespace kestrin::ui
