#pragma once
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/Defaults/Defaults.h"

namespace platform {

// User notifications through the desktop's notification server (org.freedesktop.Notifications).
// Notifications are posted only while a server owns the name and lists "actions" among its
// capabilities (what counts as permission here). Answers are taken only from the name's current
// owner and only for notifications this center posted, so no other program on the bus can
// trigger an action. What is shown can be kept across runs (keepShownIn), so that a later run of
// the program takes an earlier run's notification off the screen. Main thread.
class UserNotificationCenter final : public QObject {
    Q_OBJECT

public:
    struct Action {
        std::string identifier;
        std::string title;
    };
    struct Category {
        std::string identifier;
        std::vector<Action> actions;
    };
    struct Content {
        std::string title;  // shown as plain text
        std::string body;   // shown as plain text: the center escapes markup
        std::string category;
        std::map<std::string, std::string> userInfo;
    };
    // The user chose an action, or `defaultAction` for the notification itself.
    struct Response {
        std::string actionIdentifier;
        std::map<std::string, std::string> userInfo;
    };

    static constexpr const char* service = "org.freedesktop.Notifications";
    static constexpr const char* path = "/org/freedesktop/Notifications";
    static constexpr const char* defaultAction = "default";

    // `appName` and `desktopEntry` name the program to the server; the entry's name is its icon's too.
    UserNotificationCenter(QDBusConnection bus, QString appName, QString desktopEntry,
                           QObject* parent = nullptr);

    void setCategories(std::vector<Category> categories);
    // Keeps the server's id of each notification shown under `key` of `domain` in `defaults`, so
    // that a later run can take it down, and takes down those an earlier run kept: a server sends
    // a click only to the connection that posted the notification, so an earlier run's would show
    // on and answer nothing. A server's ids name its notifications only while it runs, so each is
    // kept with the server that gave it (the bus's id and the server's connection on it) and closed
    // only while that server still owns the name: after a restart of the server or a new login,
    // another notification may bear it. Answers each kept notification's identifier with its user
    // info, for the caller to post anew what still holds. Asks the bus twice, blocking; call once,
    // before the first add or remove.
    std::map<std::string, std::map<std::string, std::string>> keepShownIn(Defaults defaults,
                                                                          std::string domain,
                                                                          std::string key);
    // Posts the notification when the server allows it; a repeated identifier replaces the
    // notification posted under it. Reports nothing.
    void add(const std::string& identifier, const Content& content);
    // Takes the notification posted under `identifier` off the screen, also one still being
    // posted; nothing for an identifier that shows nothing. A server
    // that has dropped it already answers with an error, which is no failure.
    void remove(const std::string& identifier);

    // Called on the main thread for each answer to a notification posted here.
    std::function<void(const Response&)> onResponse;

    // Whether `capabilities` allow posting: they list "actions".
    static bool allows(const QStringList& capabilities);
    // The body with '&', '<' and '>' escaped, so servers that read markup show it as written.
    static QString escapedBody(const std::string& body);

signals:
    // A post ended: sent to the server, or not (refused, no server, a failed call).
    void addFinished(const QString& identifier, bool posted);

private slots:
    void actionInvoked(uint id, const QString& action);
    void notificationClosed(uint id, uint reason);

private:
    struct Posted {
        std::string identifier;
        std::map<std::string, std::string> userInfo;
        std::string server;  // the bus's id and the server's connection, for keepShownIn
    };
    struct Kept {
        Defaults defaults;
        std::string domain;
        std::string key;
        std::string busId;
    };

    void notify(const std::string& identifier, const Content& content);
    // Ends one post under way; answers whether the identifier was removed meanwhile.
    bool postEnded(const std::string& identifier);
    // Writes what is shown now where keepShownIn said; nothing without it.
    void writeShown();

    QDBusConnection bus_;
    QString appName_;
    QString desktopEntry_;
    std::vector<Category> categories_;
    std::map<std::string, uint> ids_;  // identifier -> server id
    std::map<uint, Posted> posted_;
    std::map<std::string, int> posting_;  // identifier -> posts under way
    std::set<std::string> withdrawn_;     // removed while a post was under way
    std::optional<Kept> kept_;
};

}  // namespace platform
