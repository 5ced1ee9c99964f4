/*
 * Stands in for the desktop's tray: programs register their items with it over the bus, and the
 * test reads the list and activates an item by its service name. The object is exported before the
 * name is taken, so whoever sees the name can already call it.
 */
#include "tests/acceptance/FakeTrayHost.h"

#include <QDBusMessage>

namespace acceptance {
namespace {

const QString connectionName = QStringLiteral("fake-tray-host");
const QString watcherName = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");

}  // namespace

FakeTrayHost::FakeTrayHost()
    : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName)) {
    bus_.registerObject(watcherPath, this, QDBusConnection::ExportAllContents);
    registered_ = bus_.registerService(watcherName);
}

FakeTrayHost::~FakeTrayHost() {
    bus_.unregisterService(watcherName);
    bus_.unregisterObject(watcherPath);
    QDBusConnection::disconnectFromBus(connectionName);
}

void FakeTrayHost::RegisterStatusNotifierItem(const QString& service) {
    // Items stay in order of registration, and one registered twice is listed twice.
    items_.append(service);
    emit StatusNotifierItemRegistered(service);
}

void FakeTrayHost::RegisterStatusNotifierHost(const QString&) {}

bool FakeTrayHost::activate(const QString& service, int x, int y) {
    auto call = QDBusMessage::createMethodCall(service, QStringLiteral("/StatusNotifierItem"),
                                               QStringLiteral("org.kde.StatusNotifierItem"),
                                               QStringLiteral("Activate"));
    call << x << y;
    // Blocks for up to 10 seconds; an error reply or a timeout gives false.
    return bus_.call(call, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage;
}

}  // namespace acceptance
