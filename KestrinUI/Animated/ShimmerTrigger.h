#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariant>
#include <optional>

namespace kestrin::ui {

// When the shimmer sweeps: once for each new trigger value, never for the first value it sees (the
// view's first appearance) and never with reduced motion.
class ShimmerTrigger : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant trigger READ trigger WRITE setTrigger NOTIFY triggerChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)

public:
    using QObject::QObject;
    QVariant trigger() const { return last_.value_or(QVariant()); }
    void setTrigger(const QVariant& trigger);
    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool reduce);

signals:
    void triggerChanged();
    void reduceMotionChanged();
    void sweep();

private:
    std::optional<QVariant> last_;
    bool reduceMotion_ = false;
};

}  // namespace kestrin::ui
