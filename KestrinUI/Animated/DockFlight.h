#pragma once
#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QUuid>

namespace kestrin::ui {

// Where a flying picture stands at one moment: its centre, its scale and its opacity.
struct FlightPlace {
    Q_GADGET
    QML_VALUE_TYPE(flightPlace)
    Q_PROPERTY(QPointF centre MEMBER centre)
    Q_PROPERTY(qreal scale MEMBER scale)
    Q_PROPERTY(qreal opacity MEMBER opacity)

public:
    QPointF centre;
    qreal scale = 1;
    qreal opacity = 1;
};

// A picture flying from one rectangle of a view to another (`back`: the same path backwards),
// in the y-down space of the view that carries the flights. It shrinks to 0.3 of its size on the
// way and fades over the last 40 %; progress past 1 (a spring's overshoot) carries it beyond the
// end point.
struct DockFlight {
    Q_GADGET
    QML_VALUE_TYPE(dockFlight)
    Q_PROPERTY(QString id READ idText)
    Q_PROPERTY(QRectF from MEMBER from)
    Q_PROPERTY(QRectF to MEMBER to)
    Q_PROPERTY(QString tag MEMBER tag)
    Q_PROPERTY(bool back MEMBER back)

public:
    // Flights in the air at once.
    static constexpr int limit = 3;

    DockFlight() = default;
    DockFlight(QRectF from, QRectF to, QString tag, bool back);

    // `list` with `flight` appended, unchanged when `unless` or when `limit` flights are in it.
    static QList<DockFlight> adding(const DockFlight& flight, QList<DockFlight> list, bool unless);

    Q_INVOKABLE kestrin::ui::FlightPlace place(qreal t) const;
    QString idText() const { return id.toString(QUuid::WithoutBraces); }

    bool operator==(const DockFlight&) const = default;

    QUuid id;
    QRectF from;
    QRectF to;
    QString tag;
    bool back = false;
};

}  // namespace kestrin::ui
