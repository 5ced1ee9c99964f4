#pragma once
#include <QtQml/qqmlregistration.h>
#include <QEasingCurve>
#include <QObject>
#include <QVariant>

namespace kestrin::ui {

// The motion presets in QML. An animation is `{duration, easing}` (milliseconds and an easing
// curve) for a NumberAnimation; null means change without animating:
//   Behavior on x { enabled: anim !== null; NumberAnimation { duration: anim.duration; easing: anim.easing }
//   }
class MotionPresets : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Motion)
    QML_SINGLETON
    Q_PROPERTY(QVariantMap brief READ brief CONSTANT)
    Q_PROPERTY(QVariantMap quick READ quick CONSTANT)
    Q_PROPERTY(QVariantMap standard READ standard CONSTANT)
    Q_PROPERTY(QVariantMap glide READ glide CONSTANT)
    Q_PROPERTY(QVariantMap quickIn READ quickIn CONSTANT)
    Q_PROPERTY(QVariantMap slow READ slow CONSTANT)
    Q_PROPERTY(QVariantMap slower READ slower CONSTANT)
    Q_PROPERTY(QVariantMap slowest READ slowest CONSTANT)
    Q_PROPERTY(QVariantMap snappy READ snappy CONSTANT)
    Q_PROPERTY(QVariantMap gentle READ gentle CONSTANT)
    Q_PROPERTY(QVariantMap springy READ springy CONSTANT)
    Q_PROPERTY(QVariantMap bouncy READ bouncy CONSTANT)
    Q_PROPERTY(QVariantMap soft READ soft CONSTANT)
    // The platform's named curves, for loops and one-shot animations with durations of their own.
    Q_PROPERTY(QEasingCurve easeOut READ easeOut CONSTANT)
    Q_PROPERTY(QEasingCurve easeInOut READ easeInOut CONSTANT)

public:
    using QObject::QObject;

    QVariantMap brief() const;
    QVariantMap quick() const;
    QVariantMap standard() const;
    QVariantMap glide() const;
    QVariantMap quickIn() const;
    QVariantMap slow() const;
    QVariantMap slower() const;
    QVariantMap slowest() const;
    QVariantMap snappy() const;
    QVariantMap gentle() const;
    QVariantMap springy() const;
    QVariantMap bouncy() const;
    QVariantMap soft() const;
    QEasingCurve easeOut() const;
    QEasingCurve easeInOut() const;

    // A timing preset by name ("brief" … "slowest"), or its reduced substitute; null when none
    // (and, with a warning, for an unknown name).
    Q_INVOKABLE QVariant timing(const QString& preset, bool reduced) const;
    // A spring preset by name ("snappy" … "soft"), or its reduced substitute; null when none.
    Q_INVOKABLE QVariant spring(const QString& preset, bool reduced) const;
    // Never null.
    Q_INVOKABLE QVariantMap snappyFor(bool reduced) const;
    Q_INVOKABLE QVariantMap bouncyFor(bool reduced) const;
    Q_INVOKABLE QVariantMap softFor(bool reduced) const;
    // Null when reduced.
    Q_INVOKABLE QVariant gentleFor(bool reduced) const;
};

}  // namespace kestrin::ui
