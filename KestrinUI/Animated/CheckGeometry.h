#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVariantMap>

namespace kestrin::ui {

// The drawn check's geometry in a view of any size: a disc of the smaller side, centred, and the
// check's three points in the disc (y down), stroked at least 1.5 points wide.
class CheckGeometry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Shape {
        QRectF disc;
        QPointF start;
        QPointF corner;
        QPointF end;
        qreal lineWidth = 0;
        // The stroke's length along both strokes of the check.
        qreal length() const;
    };
    static Shape of(QSizeF view);

    using QObject::QObject;
    // `{disc, start, corner, end, lineWidth, length}`.
    Q_INVOKABLE QVariantMap shape(qreal width, qreal height) const;
};

}  // namespace kestrin::ui
