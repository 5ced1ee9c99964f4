#pragma once
#include <istream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The text rules of freedesktop desktop entries that the autostart and launcher entries share.
namespace platform::DesktopEntry {

// Throws std::system_error (invalid_argument), "not <what> name: <id>" (`what` as "an autostart
// entry"), unless `id` can name an entry file: not empty, no separator or NUL, and no leading dot,
// which would hide the file or reach outside its folder.
void checkId(std::string_view id, std::string_view what);

// `text` as a string value: backslash, line breaks and tabs escaped, so the value stays on its line
// and reads back as written.
std::string stringValue(std::string_view text);

// Whether `text` can stand in an entry: entries are UTF-8, and GLib refuses a value that is not, so
// a program whose path is not UTF-8 cannot be started from one.
bool isUtf8(std::string_view text);

// The keys of the [Desktop Entry] group with their values, escapes undone; the first of a key
// that appears twice counts.
std::map<std::string, std::string> values(std::istream& in);

// The words of an Exec value as GLib reads them once its string escapes are undone: "%%" becomes
// "%", then the value is split like a shell's words (blanks between them; '…' literal; "…" with
// '"', '`', '$' and the backslash escaped by a backslash; elsewhere a backslash escapes any
// character).
std::vector<std::string> execWords(std::string_view exec);

}  // namespace platform::DesktopEntry
