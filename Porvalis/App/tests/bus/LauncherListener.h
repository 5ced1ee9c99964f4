/*
 * Relays launcher Update broadcasts from the session bus as a Qt signal: construction subscribes,
 * and delivery needs a running event loop.
 */
#pragma once
#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

#include "Platform/Desktop/Bus/DockTile.h"

namespace porvalis::test {

// Receives the launcher API's Update signals on a connection of its own.
class LauncherListener : public QObject {
    Q_OBJECT

public:
    LauncherListener()
        : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("launcher"))) {
        // Empty service and path match any sender and object; the slot's parameter types must fit
        // the signal's arguments.
        bus_.connect(QString(), QString(), QLatin1String(platform::DockTile::interfaceName),
                     QStringLiteral("Update"), this, SLOT(update(QString, QVariantMap)));
    }
    // Frees the name only; the connection itself closes once bus_, destroyed after this body,
    // drops its reference.
    ~LauncherListener() override { QDBusConnection::disconnectFromBus(QStringLiteral("launcher")); }

signals:
    void received(const QString& uri, const QVariantMap& properties);

public slots:
    void update(const QString& uri, const QVariantMap& properties) { emit received(uri, properties); }

private:
    QDBusConnection bus_;
};

}  // namespace porvalis::test
