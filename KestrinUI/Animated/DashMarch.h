#pragma once
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>
#include <QLineF>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <optional>

#include "KestrinUI/Animated/LoopLayerView.h"

namespace kestrin::ui {

// The marching dashes' rules: where the line runs, its dash pattern, and when the march restarts.
// Dashes are 3 points drawn and 11 open; the march moves one period (14 points) per
// 1 / `cyclesPerSecond` s. An unchanged speed keeps the running march, a new one restarts it from
// phase 0 on `view` (its `loop` set to `animation` anew), and a speed of 0 or less holds it still.
class DashMarch : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Fractions of the size, from the top-left corner.
    Q_PROPERTY(QPointF from READ from WRITE setFrom NOTIFY geometryChanged)
    Q_PROPERTY(QPointF to READ to WRITE setTo NOTIFY geometryChanged)
    Q_PROPERTY(QSizeF size READ size WRITE setSize NOTIFY geometryChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY geometryChanged)
    Q_PROPERTY(QPointF start READ start NOTIFY geometryChanged)
    Q_PROPERTY(QPointF end READ end NOTIFY geometryChanged)
    // Qt Quick Shapes count dashes in stroke widths.
    Q_PROPERTY(QList<qreal> pattern READ pattern NOTIFY geometryChanged)
    Q_PROPERTY(qreal period READ period NOTIFY geometryChanged)
    Q_PROPERTY(double cyclesPerSecond READ cyclesPerSecond WRITE setCyclesPerSecond NOTIFY marchChanged)
    // The running march's period in milliseconds (0 while still).
    Q_PROPERTY(int periodMs READ periodMs NOTIFY marchChanged)
    Q_PROPERTY(kestrin::ui::LoopLayerView* view READ view WRITE setView NOTIFY marchChanged)
    Q_PROPERTY(QObject* animation READ animation WRITE setAnimation NOTIFY marchChanged)

public:
    static constexpr qreal drawn = 3;
    static constexpr qreal open = 11;

    enum class Step { keep, restart, still };
    // What an update does, given the speed of the march now running (none while still).
    static Step step(std::optional<double> running, double cyclesPerSecond);
    // The line in Qt's y-down space of a view of `size`.
    static QLineF line(QPointF from, QPointF to, QSizeF size);
    static QList<qreal> pattern(qreal lineWidth);

    using QObject::QObject;

    QPointF from() const { return from_; }
    void setFrom(QPointF from);
    QPointF to() const { return to_; }
    void setTo(QPointF to);
    QSizeF size() const { return size_; }
    void setSize(QSizeF size);
    qreal lineWidth() const { return lineWidth_; }
    void setLineWidth(qreal width);
    QPointF start() const { return line(from_, to_, size_).p1(); }
    QPointF end() const { return line(from_, to_, size_).p2(); }
    QList<qreal> pattern() const { return pattern(lineWidth_); }
    qreal period() const;
    double cyclesPerSecond() const { return cyclesPerSecond_; }
    void setCyclesPerSecond(double cycles);
    int periodMs() const;
    LoopLayerView* view() const { return view_; }
    void setView(LoopLayerView* view);
    QObject* animation() const { return animation_; }
    void setAnimation(QObject* animation);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void geometryChanged();
    void marchChanged();

private:
    void update();

    QPointF from_;
    QPointF to_;
    QSizeF size_;
    qreal lineWidth_ = 1;
    double cyclesPerSecond_ = 0;
    std::optional<double> running_;
    QPointer<LoopLayerView> view_;
    QPointer<QObject> animation_;
    bool complete_ = false;
};

}  // namespace kestrin::ui
