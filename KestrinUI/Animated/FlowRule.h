#pragma once
#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QVariant>

class QQmlEngine;
class QJSEngine;

namespace kestrin::ui {

// The flow stream's rules. Dashes `size` long with `gap` between them travel 20 points a second:
// the pattern moves one period (`size` + `gap`) per period / 20 s. The line is `width` wide, or
// as wide as a dash is long when no width is given. Qt Quick Shapes count dashes in line widths.
class FlowRule : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr qreal pointsPerSecond = 20;
    // Each end of the stream fades over this share of its width.
    static constexpr qreal fade = 0.18;
    Q_PROPERTY(qreal fadeShare READ fadeShare CONSTANT)

    enum class Step { keep, start, stop };

    static qreal period(qreal size, qreal gap) { return size + gap; }
    static int periodMs(qreal size, qreal gap);
    // `width` undefined or not positive means `size`.
    static qreal lineWidth(const QVariant& width, qreal size);
    static QList<qreal> pattern(qreal size, qreal gap, qreal lineWidth);
    // A stopped stream starts from phase 0 once running, a running one stops when told.
    static Step step(bool flowing, bool running);
    // Where the design's y-up layer, `height` high, shows a point of the route given in y-down.
    static QPointF layerPoint(QPointF point, qreal height) { return {point.x(), height - point.y()}; }

    static FlowRule* create(QQmlEngine*, QJSEngine*) { return new FlowRule; }

    qreal fadeShare() const { return fade; }
    Q_INVOKABLE qreal periodOf(qreal size, qreal gap) const { return period(size, gap); }
    Q_INVOKABLE int periodMsOf(qreal size, qreal gap) const { return periodMs(size, gap); }
    Q_INVOKABLE qreal lineWidthOf(const QVariant& width, qreal size) const { return lineWidth(width, size); }
    Q_INVOKABLE QList<qreal> patternOf(qreal size, qreal gap, qreal lineWidth) const {
        return pattern(size, gap, lineWidth);
    }
    // `step` as "keep", "start" or "stop".
    Q_INVOKABLE QString stepOf(bool flowing, bool running) const;
};

}  // namespace kestrin::ui
