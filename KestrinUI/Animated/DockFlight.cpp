/*
 * Holds a flight's path and computes the picture's place on it from the progress alone, so place
 * can be asked in any order.
 */
#include "KestrinUI/Animated/DockFlight.h"

#include <algorithm>
#include <utility>

namespace kestrin::ui {

DockFlight::DockFlight(QRectF from, QRectF to, QString tag, bool back)
    : id(QUuid::createUuid()), from(from), to(to), tag(std::move(tag)), back(back) {}

QList<DockFlight> DockFlight::adding(const DockFlight& flight, QList<DockFlight> list, bool unless) {
    if (unless || list.size() >= limit) return list;
    list.append(flight);
    return list;
}

FlightPlace DockFlight::place(qreal t) const {
    const qreal u = back ? 1 - t : t;
    const QPointF start = from.center();
    const QPointF end = to.center();
    FlightPlace place;
    // Not clamped, unlike scale and opacity. At u = 0.8 the scale is 0.44 and the opacity 0.5; at
    // 1.1 they stay at 0.3 and 0 while the centre overshoots.
    place.centre = start + u * (end - start);
    place.scale = u <= 0 ? 1 : 1 - 0.7 * std::min<qreal>(u, 1);
    place.opacity = u < 0.6 ? 1 : std::max<qreal>(1 - (u - 0.6) / 0.4, 0);
    return place;
}

}  // namespace kestrin::ui
