#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <optional>

class QSequentialAnimationGroup;

namespace kestrin::ui {

class ItemTransform;

// `Bump.on: value` (with `Bump.scale`, the peak) on any item: each new value swells the item about
// its centre to the peak with the springy curve in 0.1 s and back in 0.25 s, from 1 each time.
// The first value and a value set again do nothing; with reduced motion nothing moves.
class Bump : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Bump is an attached type")
    QML_ATTACHED(Bump)
    Q_PROPERTY(QVariant on READ trigger WRITE setTrigger NOTIFY triggerChanged)
    Q_PROPERTY(qreal scale READ scale WRITE setScale NOTIFY scaleChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    explicit Bump(QObject* owner);
    static Bump* qmlAttachedProperties(QObject* owner) { return new Bump(owner); }

    QVariant trigger() const { return trigger_.value_or(QVariant()); }
    void setTrigger(const QVariant& trigger);
    qreal scale() const { return scale_; }
    void setScale(qreal scale);
    bool running() const;

signals:
    void triggerChanged();
    void scaleChanged();
    void runningChanged();

private:
    void play();

    QPointer<QQuickItem> item_;
    ItemTransform* transform_ = nullptr;
    QSequentialAnimationGroup* animation_ = nullptr;
    std::optional<QVariant> trigger_;
    qreal scale_ = 1.1;
};

}  // namespace kestrin::ui
