/*
 * Presents the flights in the air to QML as list rows. Both launch methods pass through
 * DockFlight::adding, which may refuse a flight, and land takes one out again by its id. Each
 * change of flights_ is bracketed by the model's begin and end calls and followed by countChanged.
 */
#include "KestrinUI/Animated/DockFlightList.h"

namespace kestrin::ui {

int DockFlightList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant DockFlightList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) return {};
    const auto& flight = flights_.at(index.row());
    if (role == FlightRole) return QVariant::fromValue(flight);
    if (role == IdRole) return flight.idText();
    return {};
}

QHash<int, QByteArray> DockFlightList::roleNames() const {
    return {{FlightRole, "flight"}, {IdRole, "flightId"}};
}

QString DockFlightList::launch(QRectF from, QRectF to, const QString& tag, bool back, bool unless) {
    const DockFlight flight(from, to, tag, back);
    const int before = count();
    launch(flight, unless);
    // The void overload reports no refusal, so a grown count is what tells that the flight was
    // taken.
    return count() > before ? flight.idText() : QString();
}

void DockFlightList::launch(const DockFlight& flight, bool unless) {
    const auto next = DockFlight::adding(flight, flights_, unless);
    // An equal size means the flight was refused, and views must not be told of a row that never
    // comes.
    if (next.size() == flights_.size()) return;
    beginInsertRows({}, count(), count());
    flights_ = next;
    endInsertRows();
    emit countChanged();
}

void DockFlightList::land(const QString& id) {
    // Runs from the end, so a removal does not shift the rows still to be visited. An unknown id
    // changes nothing.
    for (int row = count() - 1; row >= 0; --row) {
        if (flights_.at(row).idText() != id) continue;
        beginRemoveRows({}, row, row);
        flights_.removeAt(row);
        endRemoveRows();
        emit countChanged();
    }
}

}  // namespace kestrin::ui
