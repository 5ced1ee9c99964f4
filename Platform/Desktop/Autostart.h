#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::Autostart {

// A program the desktop starts at login: one XDG autostart entry, `<id>.desktop` in the user's
// autostart folder. There is no approval step on this platform: an entry is on or off.
// `id` must be usable as a file name (not empty, no "/", not starting with "."); another id throws
// std::system_error (invalid argument) before anything is touched.
//
// The entry does not name the program: it names a link to it in the program's own data folder.
// GLib and systemd's autostart generator read an Exec line differently (the generator unescapes
// backslashes once more, so "a\x2f..\x2fb" reads as "a/../b"), and neither starts a path that is
// not UTF-8; a path of plain characters reads the same in both, whatever folder the program is in.

// $XDG_CONFIG_HOME/autostart.
std::filesystem::path folder();
std::filesystem::path entryFile(std::string_view id);

// $XDG_DATA_HOME/<id>/login/<file name of executable>: what the entry starts.
std::filesystem::path link(std::string_view id, const std::filesystem::path& executable);

// True when the entry exists and neither hides itself ("Hidden=true") nor is switched off by the
// desktop ("X-GNOME-Autostart-enabled=false"). An unreadable entry reads as off.
bool isOn(std::string_view id);

// True when the entry is on and starts `executable`: its command is the one `enable` writes, and
// its link points at `executable`. An entry in another form, or whose link points at a copy that
// has moved, starts something else or nothing.
bool starts(std::string_view id, const std::filesystem::path& executable);

// What the entry would start at login, whatever its form: the program its command names (through
// `execValue`'s sh form and an earlier form's env too; a bare name as found on PATH), with its
// links resolved, when the entry is on and that program is an executable file. None when the entry
// is off or starts nothing.
std::optional<std::filesystem::path> startedProgram(std::string_view id);

// True when the link's path reads the same in every desktop, so that `enable` can write the entry:
// ASCII letters, digits, space, "/._-+,@", and UTF-8 from U+00A0 on except Unicode noncharacters
// (systemd's generator drops an entry that holds one).
bool linkReadsAlike(std::string_view id, const std::filesystem::path& executable);

// The one argument the entry passes, so that the program can tell a login launch. An argument
// rather than a variable set through env(1), which would read a path holding "=" as one more
// variable and start nothing.
inline constexpr const char* launchedAtLogin = "--launched-at-login";

// Points the link at `executable`, then writes the entry atomically, named `name`, starting the
// link with the argument `launchedAtLogin`.
// Throws std::system_error: invalid argument, before anything is written, unless `linkReadsAlike`;
// otherwise a failed write leaves the previous entry as it was.
void enable(std::string_view id, std::string_view name, const std::filesystem::path& executable);

// Why the entry must not start `executable`: the first path another user could change of the app
// bundle that holds it, everything under its Contents included (`othersCanChangeBundle`), or
// outside an app of `executable` and the folders above it (`othersCanChange`). A copy run once from
// such a place and then gone would let that user put in its place what runs at the next login, or
// change what it runs and reads. None when no other user can change any of them.
std::optional<std::filesystem::path> othersCanChangeCopy(const std::filesystem::path& executable);

// For a launch of `executable`: an entry that is on but does not start it (an earlier form, or a
// copy that has moved) is written again, as `enable` writes it, only when `othersCanChangeCopy`
// finds nothing. Otherwise the entry is left as it is, and the path another user can change is
// returned. An entry that is off or absent is left alone. Throws std::system_error as `enable`
// does.
std::optional<std::filesystem::path> refresh(std::string_view id, std::string_view name,
                                             const std::filesystem::path& executable);

// Removes the entry, whatever its form, and the link; absent ones are already off. Throws
// std::system_error.
void disable(std::string_view id);

// The Exec value that runs exactly `executable` with `arguments` for launchers that read desktop
// entries as GLib does: the path and each argument as one quoted word ('"', '`', '$' and '\' escaped
// inside the quotes, '%' doubled so no field code is expanded), then written as a desktop-entry
// string value (every backslash doubled), so no path or argument changes what runs. A path holding
// '%' is started through `/bin/sh -c 'exec "$0" "$@"'`, as GLib looks the program itself up before
// it reads "%%" as "%".
std::string execValue(const std::filesystem::path& executable,
                      const std::vector<std::string>& arguments = {});

}  // namespace platform::Autostart
