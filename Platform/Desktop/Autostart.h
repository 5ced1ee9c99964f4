#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace platform::Autostart {

// A program the desktop starts at login: one XDG autostart entry, `<id>.desktop` in the user's
// autostart folder. There is no approval step on this platform: an entry is on or off.
// `id` must be usable as a file name (not empty, no "/", not starting with "."); another id throws
// std::system_error (invalid argument) before anything is touched.

// $XDG_CONFIG_HOME/autostart.
std::filesystem::path folder();
std::filesystem::path entryFile(std::string_view id);

// True when the entry exists and neither hides itself ("Hidden=true") nor is switched off by the
// desktop ("X-GNOME-Autostart-enabled=false"). An unreadable entry reads as off.
bool isOn(std::string_view id);

// The one argument the entry passes, so that the program can tell a login launch. An argument
// rather than a variable set through env(1), which would read a path holding "=" as one more
// variable and start nothing.
inline constexpr const char* launchedAtLogin = "--launched-at-login";

// Writes the entry atomically, named `name`, starting `executable` with the argument
// `launchedAtLogin`.
// Throws std::system_error; a failed write leaves the previous entry as it was.
void enable(std::string_view id, std::string_view name, const std::filesystem::path& executable);

// Removes the entry; an absent entry is already off. Throws std::system_error.
void disable(std::string_view id);

// The Exec value that runs exactly `executable`: the path as one quoted argument ('"', '`', '$'
// and '\' escaped inside the quotes, '%' doubled so no field code is expanded), then written as a
// desktop-entry string value (every backslash doubled), so no path changes what runs at login.
// A path holding '%' is started through `/bin/sh -c 'exec "$0" "$@"'`, as the desktop looks the
// program itself up before it reads "%%" as "%".
std::string execValue(const std::filesystem::path& executable);

}  // namespace platform::Autostart
