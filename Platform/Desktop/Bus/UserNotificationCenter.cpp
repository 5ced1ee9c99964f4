#include "Platform/Desktop/Bus/UserNotificationCenter.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>

namespace platform {
namespace {

const QString interfaceName = QStringLiteral("org.freedesktop.Notifications");

}  // namespace

UserNotificationCenter::UserNotificationCenter(QDBusConnection bus, QString appName, QString desktopEntry,
                                               QObject* parent)
    : QObject(parent),
      bus_(std::move(bus)),
      appName_(std::move(appName)),
      desktopEntry_(std::move(desktopEntry)) {
    bus_.connect(QString(), QLatin1String(path), interfaceName, QStringLiteral("ActionInvoked"), this,
                 SLOT(actionInvoked(uint, QString, QDBusMessage)));
    bus_.connect(QString(), QLatin1String(path), interfaceName, QStringLiteral("NotificationClosed"), this,
                 SLOT(notificationClosed(uint, uint, QDBusMessage)));
}

void UserNotificationCenter::setCategories(std::vector<Category> categories) {
    categories_ = std::move(categories);
}

bool UserNotificationCenter::allows(const QStringList& capabilities) {
    return capabilities.contains(QStringLiteral("actions"));
}

QString UserNotificationCenter::escapedBody(const std::string& body) {
    return QString::fromStdString(body).toHtmlEscaped().replace(QStringLiteral("&quot;"),
                                                                QStringLiteral("\""));
}

void UserNotificationCenter::add(const std::string& identifier, const Content& content) {
    // Permission is asked at every post: the server may have changed since the last one.
    auto ask = QDBusMessage::createMethodCall(QLatin1String(service), QLatin1String(path), interfaceName,
                                              QStringLiteral("GetCapabilities"));
    // Only a server that runs now counts: none is started for the question.
    ask.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(ask), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, identifier, content](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<QStringList> reply = *call;
                if (reply.isError() || !allows(reply.value())) {
                    emit addFinished(QString::fromStdString(identifier), false);
                    return;
                }
                notify(identifier, content);
            });
}

void UserNotificationCenter::notify(const std::string& identifier, const Content& content) {
    QStringList actions{QLatin1String(defaultAction), appName_};
    for (const auto& category : categories_) {
        if (category.identifier != content.category) continue;
        for (const auto& action : category.actions)
            actions << QString::fromStdString(action.identifier) << QString::fromStdString(action.title);
    }
    const auto previous = ids_.find(identifier);
    const uint replaces = previous == ids_.end() ? 0 : previous->second;
    auto call = QDBusMessage::createMethodCall(QLatin1String(service), QLatin1String(path), interfaceName,
                                               QStringLiteral("Notify"));
    call << appName_ << replaces << QString() << QString::fromStdString(content.title)
         << escapedBody(content.body) << actions
         << QVariantMap{{QStringLiteral("desktop-entry"), desktopEntry_}} << -1;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, identifier, userInfo = content.userInfo](QDBusPendingCallWatcher* pending) {
                pending->deleteLater();
                const QDBusPendingReply<uint> reply = *pending;
                if (reply.isError()) {
                    emit addFinished(QString::fromStdString(identifier), false);
                    return;
                }
                const auto id = reply.value();
                if (const auto old = ids_.find(identifier); old != ids_.end() && old->second != id)
                    posted_.erase(old->second);
                ids_[identifier] = id;
                posted_[id] = {identifier, userInfo};
                emit addFinished(QString::fromStdString(identifier), true);
            });
}

bool UserNotificationCenter::fromServer(const QDBusMessage& message) const {
    const auto owner = bus_.interface()->serviceOwner(QLatin1String(service));
    return owner.isValid() && !owner.value().isEmpty() && owner.value() == message.service();
}

void UserNotificationCenter::actionInvoked(uint id, const QString& action, const QDBusMessage& message) {
    if (!fromServer(message)) return;
    const auto posted = posted_.find(id);
    if (posted == posted_.end()) return;
    if (onResponse) onResponse({action.toStdString(), posted->second.userInfo});
}

void UserNotificationCenter::notificationClosed(uint id, uint, const QDBusMessage& message) {
    if (!fromServer(message)) return;
    const auto posted = posted_.find(id);
    if (posted == posted_.end()) return;
    ids_.erase(posted->second.identifier);
    posted_.erase(posted);
}

}  // namespace platform
