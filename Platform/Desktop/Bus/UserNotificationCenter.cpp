/*
 * Posts notifications to the desktop's notification server over D-Bus and passes chosen actions
 * back to onResponse. A post takes two asynchronous steps: add asks for the server's capabilities,
 * then notify sends the content, and addFinished reports the outcome. ids_ leads from an
 * identifier to the server's id and posted_ from that id back, so they are updated together.
 * posting_ and withdrawn_ let remove reach a post still waiting for a reply. After keepShownIn,
 * the shown set is also stored for the next run.
 */
#include "Platform/Desktop/Bus/UserNotificationCenter.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>
#include <nlohmann/json.hpp>
#include <system_error>

#include "Platform/Desktop/Notification.h"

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
    // Connected to the server's name, Qt delivers only what the name's owner sends: it looks the
    // owner up once here and follows it through the bus's NameOwnerChanged, so a signal from any
    // other connection, however many come, is dropped without a call to the bus.
    bus_.connect(QLatin1String(service), QLatin1String(path), interfaceName, QStringLiteral("ActionInvoked"),
                 this, SLOT(actionInvoked(uint, QString)));
    // SLOT looks the slot up by name and argument types at run time, so renaming or retyping it
    // still compiles but the signal no longer arrives.
    bus_.connect(QLatin1String(service), QLatin1String(path), interfaceName,
                 QStringLiteral("NotificationClosed"), this, SLOT(notificationClosed(uint, uint)));
}

void UserNotificationCenter::setCategories(std::vector<Category> categories) {
    categories_ = std::move(categories);
}

// Reads the previous run's record, closes what can still be closed, returns the userInfo by
// identifier and starts this run's record. Call it before the first post: one answered while kept_
// is unset is stored with an empty server, which no later run will close.
std::map<std::string, std::map<std::string, std::string>> UserNotificationCenter::keepShownIn(
    Defaults defaults, std::string domain, std::string key) {
    std::map<std::string, std::map<std::string, std::string>> earlier;
    const auto busId = bus_.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    // Without a bus nothing is shown, so there is nothing to keep.
    if (busId.type() != QDBusMessage::ReplyMessage || busId.arguments().isEmpty()) return earlier;
    kept_ = Kept{std::move(defaults), std::move(domain), std::move(key),
                 busId.arguments().front().toString().toStdString()};
    const auto owner = bus_.interface()->serviceOwner(QLatin1String(service));
    // An id means something only to the server that gave it, and a connection name such as ":1.42"
    // only on one bus instance, so both must match. Otherwise id 7 could by now be another
    // program's notification.
    const auto server = owner.isValid() ? kept_->busId + " " + owner.value().toStdString() : std::string();
    std::optional<nlohmann::json> stored;
    try {
        stored = kept_->defaults.value(kept_->domain, kept_->key);
    } catch (const std::system_error&) {
        // Unreadable, the earlier run's notifications stay for the user to dismiss.
    }
    if (stored && stored->is_object()) {
        for (const auto& [identifier, entry] : stored->items()) {
            if (!entry.is_object()) continue;
            const auto id = entry.value("id", nlohmann::json());
            const auto userInfo = entry.value("userInfo", nlohmann::json::object());
            // A negative or textual id drops the whole entry, while a userInfo value that is not a
            // string drops only itself.
            if (!id.is_number_unsigned() || !userInfo.is_object()) continue;
            auto& info = earlier[identifier];
            for (const auto& [name, value] : userInfo.items()) {
                if (value.is_string()) info.emplace(name, value.get<std::string>());
            }
            if (server.empty() || entry.value("server", nlohmann::json()) != server) continue;
            auto call = QDBusMessage::createMethodCall(QLatin1String(service), QLatin1String(path),
                                                       interfaceName, QStringLiteral("CloseNotification"));
            call << id.get<uint>();
            bus_.asyncCall(call);
        }
    }
    writeShown();
    return earlier;
}

// Rewrites the whole record from ids_ and posted_, so callers update both first. Does nothing
// until keepShownIn has set kept_.
void UserNotificationCenter::writeShown() {
    if (!kept_) return;
    auto shown = nlohmann::json::object();
    for (const auto& [identifier, id] : ids_) {
        const auto posted = posted_.find(id);
        if (posted == posted_.end()) continue;
        shown[identifier] = {
            {"id", id}, {"server", posted->second.server}, {"userInfo", posted->second.userInfo}};
    }
    try {
        kept_->defaults.set(kept_->domain, kept_->key, std::move(shown));
    } catch (const std::system_error&) {
        // Kept only so that a later run can tidy up: without it the user dismisses the notification.
    }
}

bool UserNotificationCenter::allows(const QStringList& capabilities) {
    return capabilities.contains(QStringLiteral("actions"));
}

QString UserNotificationCenter::escapedBody(const std::string& body) {
    return QString::fromStdString(Notification::escaped(body));
}

void UserNotificationCenter::add(const std::string& identifier, const Content& content) {
    // A new post overrides an earlier remove, whose mark would otherwise take this one off too.
    // Posts of one identifier can overlap, so posting_ counts them.
    withdrawn_.erase(identifier);
    ++posting_[identifier];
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
                // A remove made while the question was open ends the post here, before anything is
                // shown. A server without action support counts as a refusal.
                if (reply.isError() || !allows(reply.value()) || withdrawn_.contains(identifier)) {
                    postEnded(identifier);
                    emit addFinished(QString::fromStdString(identifier), false);
                    return;
                }
                notify(identifier, content);
            });
}

void UserNotificationCenter::notify(const std::string& identifier, const Content& content) {
    // Actions travel as one flat list, key and title in turn, with the default pair first: a
    // category with one action makes four strings.
    QStringList actions{QLatin1String(defaultAction), appName_};
    for (const auto& category : categories_) {
        if (category.identifier != content.category) continue;
        for (const auto& action : category.actions)
            actions << QString::fromStdString(action.identifier) << QString::fromStdString(action.title);
    }
    const auto previous = ids_.find(identifier);
    // 0 asks for a new notification; a recorded id, say 7, has that one replaced, so posting an
    // identifier again does not stack a second.
    const uint replaces = previous == ids_.end() ? 0 : previous->second;
    auto call = QDBusMessage::createMethodCall(QLatin1String(service), QLatin1String(path), interfaceName,
                                               QStringLiteral("Notify"));
    // The installed icon bears the desktop entry's name, as the entry's own Icon key says.
    call << appName_ << replaces << desktopEntry_ << QString::fromStdString(content.title)
         << escapedBody(content.body) << actions
         << QVariantMap{{QStringLiteral("desktop-entry"), desktopEntry_}} << -1;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, identifier, userInfo = content.userInfo](QDBusPendingCallWatcher* pending) {
                pending->deleteLater();
                const QDBusPendingReply<uint> reply = *pending;
                const bool withdrawn = postEnded(identifier);
                if (reply.isError()) {
                    emit addFinished(QString::fromStdString(identifier), false);
                    return;
                }
                const auto id = reply.value();
                // When the server answers with another id than the recorded one, the old id's
                // entry goes, and later signals carrying it are ignored.
                if (const auto old = ids_.find(identifier); old != ids_.end() && old->second != id)
                    posted_.erase(old->second);
                ids_[identifier] = id;
                // The id is the server's that answered: its connection sent the reply.
                posted_[id] = {identifier, userInfo,
                               kept_ ? kept_->busId + " " + reply.reply().service().toStdString() : ""};
                // remove needs the id just recorded, so a withdrawn post is stored first and then
                // closed. addFinished still reports true, as the server accepted the post.
                if (withdrawn) {
                    remove(identifier);
                } else {
                    writeShown();
                }
                emit addFinished(QString::fromStdString(identifier), true);
            });
}

// Counts off one finished post and tells whether it was withdrawn. With two under way, the first
// end lowers 2 to 1 and leaves the mark for the second; the last end clears both count and mark.
bool UserNotificationCenter::postEnded(const std::string& identifier) {
    const auto under = posting_.find(identifier);
    if (under != posting_.end() && --under->second > 0) return withdrawn_.contains(identifier);
    if (under != posting_.end()) posting_.erase(under);
    return withdrawn_.erase(identifier) > 0;
}

void UserNotificationCenter::remove(const std::string& identifier) {
    // A post under way would show it after this: its end takes it off again.
    if (posting_.contains(identifier)) withdrawn_.insert(identifier);
    const auto shown = ids_.find(identifier);
    if (shown == ids_.end()) return;
    auto call = QDBusMessage::createMethodCall(QLatin1String(service), QLatin1String(path), interfaceName,
                                               QStringLiteral("CloseNotification"));
    call << shown->second;
    bus_.asyncCall(call);
    // The id is read through shown, so this comes before the ids_ entry is erased. A
    // NotificationClosed signal for it then finds no entry and is ignored.
    posted_.erase(shown->second);
    ids_.erase(shown);
    writeShown();
}

void UserNotificationCenter::actionInvoked(uint id, const QString& action) {
    // Signals can also concern other programs' notifications, whose ids are not in posted_. A
    // known entry stays after its action, until it is closed or removed.
    const auto posted = posted_.find(id);
    if (posted == posted_.end()) return;
    if (onResponse) onResponse({action.toStdString(), posted->second.userInfo});
}

void UserNotificationCenter::notificationClosed(uint id, uint) {
    const auto posted = posted_.find(id);
    if (posted == posted_.end()) return;
    // The identifier is read from the posted_ entry, so that entry must be erased second.
    ids_.erase(posted->second.identifier);
    posted_.erase(posted);
    writeShown();
}

}  // namespace platform
