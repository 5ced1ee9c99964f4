#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

namespace kestrin::ui {

// `HoverLift.radius: r` on any item: under the pointer the item brightens (a white overlay at
// 0.05 with corner radius r), grows to 1.02 about its centre and casts a soft shadow, over the
// brief timing. With reduced motion only the overlay shows. Takes no clicks. The growth is the
// item's own `scale`.
class HoverLift : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("HoverLift is an attached type")
    QML_ATTACHED(HoverLift)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool hovering READ hovering NOTIFY hoveringChanged)

public:
    explicit HoverLift(QObject* owner);
    static HoverLift* qmlAttachedProperties(QObject* owner) { return new HoverLift(owner); }

    qreal radius() const { return radius_; }
    void setRadius(qreal radius);
    bool hovering() const;

signals:
    void radiusChanged();
    void hoveringChanged();

private:
    // The overlay, shadow and pointer tracking, made on first use from `HoverLiftLayer.qml`.
    void makeLayer();

    QPointer<QQuickItem> item_;
    QPointer<QQuickItem> layer_;
    qreal radius_ = 0;
};

}  // namespace kestrin::ui
