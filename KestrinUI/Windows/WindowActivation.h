#pragma once
#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <optional>

class QWindow;

// Bringing a window forward with the focus when the desktop asked for it: a second start of the
// program, or org.freedesktop.Application.Activate. The desktop hands over a token, a startup id on
// X11 (`DESKTOP_STARTUP_ID`, platform data "desktop-startup-id") or an xdg-activation token on
// Wayland (`XDG_ACTIVATION_TOKEN`, "activation-token"), that tells the window manager the request
// follows the user's own action, so that its focus-stealing prevention lets the window through.
// Main thread only.
namespace kestrin::ui::WindowActivation {

// Raises `window` and asks for the focus with `token` (empty: none), then ends the desktop's
// launch feedback for it. On X11 the request carries the time of the start the startup id names
// (Qt's own request carries the time of the last event the program saw, older than the user's work
// in the window on top, so the window manager refuses it); on Wayland the compositor gets the token.
void bringForward(QWindow& window, const QString& token);

// The X server time in a startup id ("…_TIME<time>"); none when it names none.
std::optional<std::uint32_t> launchTime(const QString& startupId);

// The token in Activate's platform data that this platform's window manager reads.
QString token(const QVariantMap& platformData);

// Activate's platform data for a second start: the tokens this start was handed (`startupId`, read
// before the application object takes the variable away, and `XDG_ACTIVATION_TOKEN`), and on X11,
// where a start from a terminal is handed none, a startup id made now: that start is the user's own
// action as much as a start from a launcher.
QVariantMap platformData(const QString& startupId);

}  // namespace kestrin::ui::WindowActivation
