#include "Platform/Files/XdgFolders.h"

#include <pwd.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <optional>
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

std::filesystem::path passwordDatabaseHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    int error = 0;
    while ((error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE) {
        buffer.resize(buffer.size() * 2);
    }
    if (found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/') {
        throw std::system_error(error != 0 ? error : ENOENT, std::generic_category(),
                                "no home folder: $HOME is unset and the user has no password entry");
    }
    return found->pw_dir;
}

std::filesystem::path xdgFolder(const char* variable, const std::filesystem::path& underHome) {
    if (auto path = absoluteVariable(variable)) return *path;
    return homeFolder() / underHome;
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

}  // namespace platform
