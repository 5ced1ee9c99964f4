/*
 * Plays the desktop's notification service for a test: incoming calls are recorded, and signals go
 * out when the test or a client asks. The Qt signals tell the test about new records and stay
 * inside the process, while the D-Bus signals are built by hand and leave through `send`. That
 * lets the same signal come from the server's own connection or from a foreign one.
 */
#include "tests/acceptance/FakeNotificationServer.h"

namespace porvalis::test {
namespace {

const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interfaceName = QStringLiteral("org.freedesktop.Notifications");

}  // namespace

FakeNotificationServer::FakeNotificationServer(QStringList capabilities, QString connectionName)
    : capabilities_(std::move(capabilities)),
      connectionName_(std::move(connectionName)),
      bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_)) {
    // The object is registered before the name, so a client that sees the name appear can already
    // call it. Only slots are exported, which is why `notifiedChanged` and `closedChanged` do not
    // reach the bus.
    bus_.registerObject(path, this, QDBusConnection::ExportAllSlots);
    registered_ = bus_.registerService(interfaceName);
}

FakeNotificationServer::~FakeNotificationServer() {
    bus_.unregisterService(interfaceName);
    bus_.unregisterObject(path);
    // `bus_` still holds a reference, so the connection closes when that member is destroyed. The
    // name is free for a later server from here on.
    QDBusConnection::disconnectFromBus(connectionName_);
}

QStringList FakeNotificationServer::GetCapabilities() {
    return capabilities_;
}

uint FakeNotificationServer::Notify(const QString& appName, uint replacesId, const QString& icon,
                                    const QString& summary, const QString& body, const QStringList& actions,
                                    const QVariantMap& hints, int) {
    // A replacement keeps its id and uses up no new one: calls with `replacesId` 0, 1, 0 on a new
    // server return 1, 1, 2.
    const uint id = replacesId ? replacesId : next_++;
    notified_.push_back({appName, replacesId, icon, summary, body, actions, hints, id});
    emit notifiedChanged();
    return id;
}

void FakeNotificationServer::CloseNotification(uint id) {
    // Recorded before the emit, so a directly connected slot already finds the id in `closed()`;
    // the D-Bus signal goes out after that.
    closed_.push_back(id);
    emit closedChanged();
    close(id);
}

QString FakeNotificationServer::GetServerInformation(QString& vendor, QString& version,
                                                     QString& specVersion) {
    vendor = QStringLiteral("test");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    // Qt sends the return value as the first reply argument, followed by the three references in
    // order.
    return QStringLiteral("fake");
}

void FakeNotificationServer::invoke(uint id, const QString& action, const QString& from) {
    auto signal = QDBusMessage::createSignal(path, interfaceName, QStringLiteral("ActionInvoked"));
    signal << id << action;
    send(signal, from);
}

void FakeNotificationServer::close(uint id, const QString& from) {
    auto signal = QDBusMessage::createSignal(path, interfaceName, QStringLiteral("NotificationClosed"));
    // The `u` suffix matters: a plain 2 would be sent as a signed integer and change the signal's
    // signature from "uu" to "ui".
    signal << id << 2u;
    send(signal, from);
}

void FakeNotificationServer::forge(uint id, const QString& action, const QString& from, const QString& to,
                                   int times) {
    auto signal =
        QDBusMessage::createTargetedSignal(to, path, interfaceName, QStringLiteral("ActionInvoked"));
    signal << id << action;
    send(signal, from, times);
}

void FakeNotificationServer::send(const QDBusMessage& signal, const QString& from, int times) {
    // `times` counts only for a foreign connection; with an empty `from` the signal is sent once.
    if (from.isEmpty()) {
        bus_.send(signal);
        return;
    }
    // An already open connection called `from` is reused, so repeated calls come from the same
    // sender on the bus.
    auto other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, from);
    for (int sent = 0; sent < times; ++sent) other.send(signal);
    // A round trip to the bus: the signals have reached it before this returns.
    other.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
}

}  // namespace porvalis::test
