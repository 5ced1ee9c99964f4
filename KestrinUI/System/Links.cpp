/*
 * Builds the links an application opens outside itself and turns the macOS settings links among
 * them into a Linux desktop's settings command. The privacy links are fixed URLs built once, while
 * the site, mail and notifications links are made on each call. commandFor finds a pane's row in
 * paneCommands, and settingsCommand picks that row's column for the current desktop. A new pane
 * needs a row as well as its function, or isSettingsPane will not know it.
 */
#include "KestrinUI/System/Links.h"

#include <QUrlQuery>
#include <array>

#include "KestrinKit/Config/Product.h"
#include "KestrinKit/Text/Copy.h"
#include "KestrinUI/System/UrlOpener.h"

namespace kestrin::ui::Links {
namespace {

constexpr auto paneScheme = "x-apple.systempreferences";
constexpr auto privacyPane = "com.apple.preference.security";
constexpr auto notificationsPane = "com.apple.Notifications-Settings.extension";

QUrl privacy(const char* area) {
    return QUrl(QStringLiteral("x-apple.systempreferences:com.apple.preference.security?") + area);
}

// Each pane with the panel of GNOME's control center and the module of KDE's system settings
// nearest to it; an empty module opens the program's start page.
struct PaneCommand {
    const char* pane;  // the query of a privacy pane, or the notifications pane's path
    const char* gnome;
    const char* kde;
};
constexpr std::array<PaneCommand, 9> paneCommands{{
    {"", "privacy", ""},
    {"Privacy_Accessibility", "universal-access", "kcm_access"},
    {"Privacy_ScreenCapture", "applications", ""},
    {"Privacy_Microphone", "microphone", "kcm_pulseaudio"},
    {"Privacy_Camera", "camera", ""},
    {"Privacy_ListenEvent", "keyboard", "kcm_keyboard"},
    {"Privacy_Photos", "applications", ""},
    {"Privacy_AllFiles", "applications", ""},
    {notificationsPane, "notifications", "kcm_notifications"},
}};

std::optional<PaneCommand> commandFor(const QUrl& url) {
    if (url.scheme() != QLatin1String(paneScheme)) return std::nullopt;
    const auto path = url.path();
    // A privacy link is told apart by its query, so one ending in ?Privacy_Camera gives the key
    // Privacy_Camera. A notifications link uses its path, and the bundle identifier in its query
    // plays no part.
    const auto key = path == QLatin1String(privacyPane) ? url.query() : path;
    // Without this check a URL with Privacy_Camera as its path would match the camera row.
    if (path != QLatin1String(privacyPane) && path != QLatin1String(notificationsPane)) return std::nullopt;
    for (const auto& command : paneCommands) {
        if (key == QLatin1String(command.pane)) return command;
    }
    return std::nullopt;
}

}  // namespace

std::optional<QUrl> site(const kestrin::OwnerConfig& config) {
    const auto address = config.siteURL();
    if (!address) return std::nullopt;
    // Strict parsing leaves a malformed address invalid, where the tolerant mode would try to
    // correct it.
    QUrl url(QString::fromStdString(address->absoluteString()), QUrl::StrictMode);
    if (UrlOpener::kind(url, std::nullopt) != UrlOpener::Kind::web) return std::nullopt;
    return url;
}

std::optional<QUrl> supportMail(const kestrin::OwnerConfig& config) {
    const auto address = config.supportEmail();
    if (!address) return std::nullopt;
    QUrl url;
    url.setScheme("mailto");
    url.setPath(QString::fromStdString(*address));
    QUrlQuery query;
    const auto subject = kestrin::Copy::Settings::supportSubject(kestrin::Product(config).name);
    query.addQueryItem("subject", QString::fromStdString(subject));
    url.setQuery(query);
    if (!url.isValid()) return std::nullopt;
    return url;
}

std::optional<QUrl> notifications(const QString& bundleId) {
    // The identifier is appended as it is; strict parsing turns one with a space in it into none.
    const QUrl url(
        QStringLiteral("x-apple.systempreferences:com.apple.Notifications-Settings.extension?id=") + bundleId,
        QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    return url;
}

// Built on the first call and kept until the program ends, so the reference may be held. The pane
// functions below work the same way.
const QUrl& accessibility() {
    static const QUrl url = privacy("Privacy_Accessibility");
    return url;
}
const QUrl& screenCapture() {
    static const QUrl url = privacy("Privacy_ScreenCapture");
    return url;
}
const QUrl& microphone() {
    static const QUrl url = privacy("Privacy_Microphone");
    return url;
}
const QUrl& camera() {
    static const QUrl url = privacy("Privacy_Camera");
    return url;
}
const QUrl& inputMonitoring() {
    static const QUrl url = privacy("Privacy_ListenEvent");
    return url;
}
const QUrl& photos() {
    static const QUrl url = privacy("Privacy_Photos");
    return url;
}
const QUrl& fullDiskAccess() {
    static const QUrl url = privacy("Privacy_AllFiles");
    return url;
}

const QUrl& privacyPage() {
    static const QUrl url(QStringLiteral("x-apple.systempreferences:") + privacyPane);
    return url;
}

void open(const std::optional<QUrl>& url, const MacCalls& calls) {
    if (url) calls.open(*url);
}

bool isSettingsPane(const QUrl& url) {
    return commandFor(url).has_value();
}

// For the microphone pane, ubuntu:GNOME gives gnome-control-center microphone, and KDE gives
// systemsettings kcm_pulseaudio.
std::optional<QStringList> settingsCommand(const QUrl& pane, const QString& currentDesktop) {
    const auto command = commandFor(pane);
    if (!command) return std::nullopt;
    const auto desktops = currentDesktop.split(':');
    // Entries are compared whole and with case. This test comes first, so a list naming both GNOME
    // and KDE gets the GNOME program.
    if (desktops.contains("GNOME") || desktops.contains("Unity")) {
        return QStringList{"gnome-control-center", command->gnome};
    }
    if (desktops.contains("KDE")) {
        // With no module the argument is left out altogether, not passed on as an empty one.
        if (*command->kde == '\0') return QStringList{"systemsettings"};
        return QStringList{"systemsettings", command->kde};
    }
    return std::nullopt;
}

}  // namespace kestrin::ui::Links
