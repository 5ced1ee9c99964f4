#pragma once
#include <filesystem>
#include <string_view>

// The desktop's launcher entries of installed apps: where the system's application registry makes
// an app that lands in an Applications folder appear in the launcher and its search, the desktop
// reads one entry per app, `<bundle id>.desktop`, from the user's applications folder. Each entry
// written here carries the key `X-Porvalis-Bundle` with its app's bundle folder; an entry without
// it belongs to another program and is never rewritten or removed.
// `id` must be usable as a file name (not empty, no "/", not starting with "."); another id throws
// std::system_error (invalid argument) before anything is touched.
namespace platform::LauncherEntries {

// $XDG_DATA_HOME/applications.
std::filesystem::path folder();
std::filesystem::path entryFile(std::string_view id, const std::filesystem::path& in = folder());

// Writes the entry of the app bundle `app`, unless the same entry is there: named after its
// identifier, with its display name, starting its executable as one quoted argument (as the
// login entry does), and its icon when it carries one. A bundle without an identifier or an
// executable has no entry; neither has an app whose entry name another program's entry holds.
// Returns whether the app has its entry now. Throws std::system_error; a failed write leaves the
// previous entry as it was.
bool keep(const std::filesystem::path& app, const std::filesystem::path& in = folder());

// Removes the entry written for `id`, if there is one. Throws std::system_error.
void remove(std::string_view id, const std::filesystem::path& in = folder());

// Removes every entry written here whose app is gone: no bundle of that identifier lies where the
// entry says. Unreadable entries are left alone. Throws std::system_error.
void sweep(const std::filesystem::path& in = folder());

}  // namespace platform::LauncherEntries
