#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "Platform/Bundle/Bundle.h"

// The desktop's launcher entries of installed apps: where the system's application registry makes
// an app that lands in an Applications folder appear in the launcher and its search, the desktop
// reads one entry per app, `<bundle id>.desktop`, from the user's applications folder.
//
// The user owns that folder too: a menu editor hides or renames an app by rewriting its entry, and
// the user copies entries under names of their own. So an entry is only ever rewritten or removed
// while it is exactly as it was written here. Each entry written here ends with the line
// `X-Porvalis-Digest=<SHA-256>` over its file name and the text before that line. The digest
// lives in the entry rather than in a record beside it because the entry and its digest are then
// written in one atomic rename, so no crash or failed write leaves them disagreeing, and no record
// has to be kept in step with a folder others change. Any change the user makes shows: an editor
// that keeps unknown keys changes the text the digest covers, one that drops them drops the digest,
// and a copy under another name does not match the name the digest covers. An entry that does not
// match (the user's edit, another program's entry, a link, a file too large to be one written
// here) is left as it is. It also names its app's bundle folder under `X-Porvalis-Bundle`.
// An entry does not start the app's executable: it runs a launcher program of the caller's with the
// app's identifier and bundle folder as its arguments, which checks the copy before it starts it,
// and names that program as its `TryExec`, so the desktop lists no entry while the program is gone.
// Earlier versions wrote the entry without the digest line, starting the app's executable itself;
// one still exactly in that form, executable and icon inside the bundle it names, counts as written
// here too, so that it goes with its app, and is written again in this form while it says what that
// version would write now.
// `id` must be usable as a file name (not empty, no "/", not starting with "."); another id throws
// std::system_error (invalid argument) before anything is touched.
namespace platform::LauncherEntries {

// $XDG_DATA_HOME/applications.
std::filesystem::path folder();
std::filesystem::path entryFile(std::string_view id, const std::filesystem::path& in = folder());

// Writes the entry of the app bundle `app`, unless the same entry is there: named after its
// identifier, with its display name cut at 100 characters on one line, starting `launcher` with
// the identifier and `app` as two quoted arguments (Autostart::execValue), and its icon when that is
// a regular file inside the bundle (not a link out of it). An app has no entry when its bundle has
// no identifier or executable, when its bundle path or `launcher` is not UTF-8 (GLib could not start
// it), when a system entry of the same name is in $XDG_DATA_DIRS (the user's would hide it), or when
// the entry would be larger than an entry read back here; an entry written earlier for such an app
// is removed.
// Returns whether the entry written for the app is there now: false too when the entry in its place
// is left alone. Throws std::system_error; a failed write leaves the previous entry as it was.
bool keep(const std::filesystem::path& app, const std::filesystem::path& launcher,
          const std::filesystem::path& in = folder());

// Removes the entry of `id` if it is as it was written here. Throws std::system_error.
void remove(std::string_view id, const std::filesystem::path& in = folder());

// The bundles that the entries written here name, but for the entries of the identifiers `spared`:
// what sweep asks about, read by the caller. Reads the folder alone. Throws std::system_error.
std::set<std::filesystem::path> namedApps(const std::filesystem::path& in = folder(),
                                          const std::set<std::string>& spared = {});

// Bundles as Bundle::open gave them (none: no bundle there), by the path an entry names.
using Opened = std::map<std::filesystem::path, std::optional<Bundle>>;

// Removes every entry that is as it was written here and whose app is gone: no bundle of that
// identifier lies where the entry says (for an earlier version's entry, no bundle at all), as
// `opened` tells; an entry whose bundle `opened` lacks (its place did not answer) stays. The
// entries of the identifiers `spared` are left unread: apps whose place does not answer now, which
// are not gone. Reads the folder alone; nothing else is touched. Throws std::system_error.
void sweep(const Opened& opened, const std::filesystem::path& in = folder(),
           const std::set<std::string>& spared = {});

}  // namespace platform::LauncherEntries
