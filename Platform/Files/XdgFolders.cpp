/*
 * Works out folder paths from the environment on every call and keeps no state in between. The
 * base folders share one rule: an absolute value of their variable wins, else a fixed suffix goes
 * under homeFolder(), which falls back from $HOME to the password database. The download and
 * desktop folders look in user-dirs.dirs first, which is itself found through xdgConfigHome(), so
 * a changed XDG_CONFIG_HOME moves them too. Paths are only computed here; no folder is created or
 * checked for existence.
 */
#include "Platform/Files/XdgFolders.h"

#include <pwd.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {
namespace {

// A relative or empty value would make the folder depend on the working directory.
std::optional<std::filesystem::path> absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

// Starts with the buffer size sysconf suggests, or 16384 bytes when it gives none, and doubles it
// for as long as getpwuid_r answers ERANGE.
std::filesystem::path passwordDatabaseHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    int error = 0;
    while ((error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE) {
        buffer.resize(buffer.size() * 2);
    }
    // A user without an entry gives a null result with error 0, so ENOENT is reported in its
    // place.
    if (found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/') {
        throw std::system_error(error != 0 ? error : ENOENT, std::generic_category(),
                                "no home folder: $HOME is unset and the user has no password entry");
    }
    // pw_dir points into buffer; the returned path takes its own copy before the buffer goes.
    return found->pw_dir;
}

// The home folder is looked up only when the variable gives nothing, so a usable variable works
// even for a user without a home.
std::filesystem::path xdgFolder(const char* variable, const std::filesystem::path& underHome) {
    if (auto path = absoluteVariable(variable)) return *path;
    return homeFolder() / underHome;
}

// The value of `XDG_<name>_DIR` in user-dirs.dirs; none when the file or the line is missing or
// the value has another form than the two the rules allow.
std::optional<std::filesystem::path> userDirsValue(std::string_view name) {
    std::ifstream in(xdgConfigHome() / "user-dirs.dirs");
    const std::string key = "XDG_" + std::string(name) + "_DIR=";
    std::optional<std::filesystem::path> found;
    for (std::string line; std::getline(in, line);) {
        const auto start = line.find_first_not_of(" \t");
        // The key ends in '=', so a longer name that starts the same does not match, and neither
        // does a line commented out with '#'.
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string_view value = std::string_view(line).substr(start + key.size());
        if (value.size() < 2 || value.front() != '"') continue;
        value.remove_prefix(1);
        std::string text;
        bool closed = false;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '"') {
                closed = true;
                break;
            }
            if (value[i] == '\\' && i + 1 < value.size()) ++i;
            text += value[i];
        }
        if (!closed) continue;
        constexpr std::string_view home = "$HOME";
        // The name must end right after $HOME: "$HOME/a" and "$HOME" pass, while "$HOMES/a" fits
        // neither branch and the line is ignored.
        if (text.starts_with(home) && (text.size() == home.size() || text[home.size()] == '/')) {
            // Joining an absolute path would replace the home folder, so the leading slash is
            // dropped first: "$HOME/Music" becomes home / "Music".
            found = homeFolder() / std::filesystem::path(text.substr(home.size())).relative_path();
        } else if (text.starts_with('/')) {
            found = std::filesystem::path(text);
        }
    }
    // Each well-formed line overwrites the one before, so the last one wins.
    return found;
}

std::filesystem::path userDir(std::string_view name, const char* underHome) {
    auto path = userDirsValue(name).value_or(homeFolder() / underHome).lexically_normal();
    // Cuts a trailing slash: "/home/u/" has no file name and becomes "/home/u". The root "/" has
    // no relative part and stays as it is.
    if (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
    return path;
}

}  // namespace

std::filesystem::path homeFolder() {
    if (auto path = absoluteVariable("HOME")) return *path;
    return passwordDatabaseHome();
}

std::filesystem::path xdgConfigHome() {
    return xdgFolder("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path xdgDataHome() {
    return xdgFolder("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path xdgCacheHome() {
    return xdgFolder("XDG_CACHE_HOME", ".cache");
}

std::filesystem::path temporaryFolder() {
    if (auto path = absoluteVariable("TMPDIR")) return *path;
    return "/tmp";
}

std::vector<std::filesystem::path> xdgDataDirs() {
    const char* value = std::getenv("XDG_DATA_DIRS");
    if (value == nullptr || *value == '\0') return {"/usr/local/share", "/usr/share"};
    std::vector<std::filesystem::path> folders;
    std::string_view rest(value);
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::filesystem::path folder(rest.substr(0, colon));
        // Empty and relative pieces are skipped: "/a::b:/c" gives /a and /c. A list without an
        // absolute piece gives an empty result, not the defaults.
        if (folder.is_absolute()) folders.push_back(folder);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return folders;
}

std::filesystem::path xdgDownloadDir() {
    return userDir("DOWNLOAD", "Downloads");
}

std::filesystem::path xdgDesktopDir() {
    return userDir("DESKTOP", "Desktop");
}

}  // namespace platform
