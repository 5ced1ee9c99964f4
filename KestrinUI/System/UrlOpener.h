#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

namespace kestrin::ui {

// The rule of the live `MacCalls::open`. Catalog and network URLs reach it, so it opens only
// what the family's views mean to open; anything else is logged by its scheme, never handed on.
struct UrlOpener {
    enum class Kind {
        web,           // https with a host and no user information
        supportMail,   // mailto the configured support address alone, no other recipient
        settingsPane,  // a pane of Links, shown by the desktop's settings program
        refused,
    };

    std::optional<QString> supportAddress;
    QString currentDesktop;  // XDG_CURRENT_DESKTOP
    // Hands web and mail links to the desktop's handler; tells its callback, perhaps later, whether
    // one took the link.
    std::function<void(const QUrl&, std::function<void(bool opened)>)> browse;
    // False when the program is missing or does not start.
    std::function<bool(const QString& program, const QStringList& arguments)> run;

    static Kind kind(const QUrl& url, const std::optional<QString>& supportAddress);
    // Tells `done` whether a program took the URL: false for a refused link too, which nothing
    // opens; at once unless the link goes to `browse`.
    void open(const QUrl& url, std::function<void(bool opened)> done) const;
};

}  // namespace kestrin::ui
