#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

#include "KestrinKit/Config/OwnerConfig.h"
#include "KestrinUI/System/MacCalls.h"

namespace kestrin::ui::Links {

// The addresses family applications open outside themselves: the maker's site, the support mail
// link and the settings panes a permission leads to. The panes keep their macOS form; `settingsCommand` is
// the one place that knows which desktop program shows each.

// The maker's site (`OwnerConfig::siteURL`) when the live `open` takes it as a web page
// (`UrlOpener::Kind::web`); none otherwise.
std::optional<QUrl> site(const kestrin::OwnerConfig& config);
// "mailto:<KSSupportEmail>?subject=<product> support"; none when the address is absent or a
// placeholder, or forms no URL.
std::optional<QUrl> supportMail(const kestrin::OwnerConfig& config);
// The notification settings of `bundleId`; none when that forms no URL.
std::optional<QUrl> notifications(const QString& bundleId);

const QUrl& accessibility();
const QUrl& screenCapture();
const QUrl& microphone();
const QUrl& camera();
const QUrl& inputMonitoring();
const QUrl& photos();
const QUrl& fullDiskAccess();
// The privacy page itself, for a permission without a pane of its own.
const QUrl& privacyPage();

// Opens `url` through `calls`, when there is one; nothing otherwise.
void open(const std::optional<QUrl>& url, const MacCalls& calls);

// Whether `url` is one of the settings panes above or a notifications link.
bool isSettingsPane(const QUrl& url);
// The program and its fixed arguments that show `pane` on the desktop named by
// XDG_CURRENT_DESKTOP (a colon-separated list): GNOME's control center or KDE's system settings.
// None for another desktop or a URL that is no pane. Nothing of the URL reaches the arguments.
std::optional<QStringList> settingsCommand(const QUrl& pane, const QString& currentDesktop);

}  // namespace kestrin::ui::Links
