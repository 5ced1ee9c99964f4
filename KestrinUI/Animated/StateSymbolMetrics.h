#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace kestrin::ui {

// The state badge's measures, from its size in points.
class StateSymbolMetrics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // Every ring's line: size / 12, at least 1.5.
    Q_INVOKABLE static qreal lineWidth(qreal size);
    // A count's digits: half the badge below 10 (a minus sign counts as nothing), 0.4 of it from 10.
    Q_INVOKABLE static qreal digitSize(int count, qreal size);
    // One dash and one gap of the ten round a ring of `line` in a badge of `size`, in stroke widths
    // as Qt Quick Shapes count them.
    Q_INVOKABLE static qreal ringDash(qreal size, qreal line);
};

}  // namespace kestrin::ui
