#pragma once
#include <string>
#include <string_view>

namespace platform {

// One notification from a program that does not stay to hear about it, through the desktop's
// notification server (org.freedesktop.Notifications) on the session bus, without Qt: no actions,
// and nothing kept to take it down later. UserNotificationCenter posts the hub's own.
struct Notification {
    std::string appName;       // the program, as the server names it
    std::string desktopEntry;  // its desktop entry's name, which its icon bears too
    std::string title;         // plain text
    std::string body;          // plain text: escaped for the servers that read markup

    // Sends it and waits for the server's answer, at most a few seconds. A server the bus can start
    // is started: what the notification says would otherwise go unseen. False when there is no
    // session bus, no server, or the server refused it.
    bool post() const;

    // `body` with '&', '<' and '>' escaped, so servers that read markup show it as written.
    static std::string escaped(std::string_view body);
};

}  // namespace platform
