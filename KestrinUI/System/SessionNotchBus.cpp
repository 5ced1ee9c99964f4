/*
 * Carries notch messages over D-Bus in both directions. The constructor subscribes `deliver` to
 * the claim, release and query signals, and `deliver` turns each into a `NotchMessage` for the
 * receiver; `post` sends the other way and blocks until the bus has replied or the call fails.
 * Departures of senders given to `watch` come through `watcher_`. Without a connection nothing is
 * subscribed and `post` returns at once.
 */
#include "KestrinUI/System/SessionNotchBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <string_view>

#include "KestrinKit/Notch/NotchClaim.h"
#include "KestrinUI/Core/QtText.h"

namespace kestrin::ui {
namespace {

constexpr auto path = "/";

struct SplitName {
    QString interface;
    QString member;
};

// "a.b.claim" gives interface "a.b" and member "claim". Without a dot the index is -1, and both
// parts are the whole name.
SplitName split(const QString& name) {
    const auto dot = name.lastIndexOf('.');
    return {name.left(dot), name.mid(dot + 1)};
}

}  // namespace

SessionNotchBus::SessionNotchBus(QDBusConnection connection, QObject* parent)
    : QObject(parent),
      connection_(std::move(connection)),
      watcher_(new QDBusServiceWatcher(QString(), connection_, QDBusServiceWatcher::WatchForUnregistration,
                                       this)) {
    connect(watcher_, &QDBusServiceWatcher::serviceUnregistered, this, [this](const QString& sender) {
        if (receiver_.vanished) receiver_.vanished(sender);
    });
    if (!connection_.isConnected()) return;
    for (const std::string_view name : {NotchClaim::claim, NotchClaim::release, NotchClaim::query}) {
        const auto [interface, member] = split(qtText(name));
        // The empty service and path match any sender and any object path, so interface and member
        // alone select the signal.
        connection_.connect(QString(), QString(), interface, member, this, SLOT(deliver(QDBusMessage)));
    }
}

SessionNotchBus::~SessionNotchBus() {
    if (!connection_.isConnected()) return;
    for (const std::string_view name : {NotchClaim::claim, NotchClaim::release, NotchClaim::query}) {
        const auto [interface, member] = split(qtText(name));
        // Has to repeat the arguments of the `connect` call, or the subscription is not found.
        connection_.disconnect(QString(), QString(), interface, member, this, SLOT(deliver(QDBusMessage)));
    }
}

bool SessionNotchBus::isConnected() const {
    return connection_.isConnected();
}

void SessionNotchBus::post(const QString& name, const QString& text) {
    if (!connection_.isConnected()) return;
    const auto [interface, member] = split(name);
    auto signal = QDBusMessage::createSignal(path, interface, member);
    signal << text;
    connection_.send(signal);
    // Qt has no flush: a round trip to the bus returns only after the signal has left.
    connection_.call(QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                    "org.freedesktop.DBus.Peer", "Ping"));
}

void SessionNotchBus::setReceiver(NotchBusReceiver receiver) {
    receiver_ = std::move(receiver);
}

void SessionNotchBus::watch(const QString& sender) {
    watcher_->addWatchedService(sender);
}

void SessionNotchBus::unwatch(const QString& sender) {
    watcher_->removeWatchedService(sender);
}

void SessionNotchBus::deliver(const QDBusMessage& message) {
    // The bus can hand a connection its own broadcasts back; `baseService()` is this connection's
    // unique name, so the comparison drops them.
    if (!receiver_.message || message.service() == connection_.baseService()) return;
    const auto arguments = message.arguments();
    NotchMessage notch{message.interface() + '.' + message.member(),
                       arguments.isEmpty() ? QString() : arguments.first().toString(), message.service(),
                       std::nullopt};
    // A blocking question to the bus. When it fails, for instance because the sender has already
    // left, the message is still delivered, with `pid` empty.
    const auto reply = connection_.interface()->servicePid(message.service());
    if (reply.isValid()) notch.pid = static_cast<qint64>(reply.value());
    receiver_.message(notch);
}

}  // namespace kestrin::ui
