#pragma once
#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QList>

#include "KestrinUI/Animated/DockFlight.h"

namespace kestrin::ui {

// The flights a view carries, keyed by their ids: launching goes through `DockFlight::adding`
// (at most three in the air), and a landing removes only the flight of that id. Roles: `flight`
// (the DockFlight) and `flightId`. Main thread only.
class DockFlightList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { FlightRole = Qt::UserRole + 1, IdRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(flights_.size()); }
    const QList<DockFlight>& flights() const { return flights_; }

    // Adds a flight from `from` to `to` unless `unless` or the sky is full; answers its id, or an
    // empty text when it was not launched.
    Q_INVOKABLE QString launch(QRectF from, QRectF to, const QString& tag, bool back, bool unless = false);
    void launch(const DockFlight& flight, bool unless = false);
    Q_INVOKABLE void land(const QString& id);

signals:
    void countChanged();

private:
    QList<DockFlight> flights_;
};

}  // namespace kestrin::ui
