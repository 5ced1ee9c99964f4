#include "Platform/Tools/common/TreeCheck.h"

#include <sys/stat.h>

#include <stdexcept>
#include <system_error>

namespace platform::tools {
namespace fs = std::filesystem;

namespace {

bool isInside(const fs::path& root, const fs::path& candidate) {
    auto r = root.begin();
    auto c = candidate.begin();
    for (; r != root.end(); ++r, ++c) {
        if (c == candidate.end() || *r != *c) return false;
    }
    return true;
}

}  // namespace

mode_t safeMode(mode_t mode, bool folder) {
    const mode_t kept = mode & 07777 & ~(S_ISUID | S_ISGID | S_ISVTX | S_IWGRP | S_IWOTH);
    return folder ? kept | S_IRWXU : kept;
}

std::optional<std::string> unsafeEntryName(std::string_view name) {
    if (name.empty()) return "an entry has no name";
    const fs::path path(name);
    if (path.is_absolute()) return "absolute name " + std::string(name);
    for (const auto& part : path) {
        if (part == "..") return "name with .. " + std::string(name);
    }
    return std::nullopt;
}

std::optional<std::string> escapingLinkTarget(std::string_view name, std::string_view target) {
    const fs::path to(target);
    if (target.empty()) return "link " + std::string(name) + " has no target";
    if (to.is_absolute()) return "link " + std::string(name) + " points outside: " + std::string(target);
    const auto resolved = (fs::path(name).parent_path() / to).lexically_normal();
    if (!resolved.empty() && *resolved.begin() == "..")
        return "link " + std::string(name) + " points outside: " + std::string(target);
    return std::nullopt;
}

void secureTree(const fs::path& root) {
    const auto base = fs::canonical(root);
    for (auto it = fs::recursive_directory_iterator(base); it != fs::recursive_directory_iterator(); ++it) {
        const auto& item = it->path();
        struct stat info {};
        if (::lstat(item.c_str(), &info) != 0)
            throw std::system_error(errno, std::generic_category(), "cannot inspect " + item.string());
        const auto relative = item.lexically_relative(base).string();
        if (S_ISLNK(info.st_mode)) {
            std::error_code error;
            const auto target = fs::weakly_canonical(item.parent_path() / fs::read_symlink(item), error);
            // A loop never resolves, for the kernel as here, so it cannot lead anywhere. 7-Zip
            // turns an absolute link such as /Applications into one that names itself.
            const bool loops = error == std::errc::too_many_symbolic_link_levels;
            if (!loops && (error || !isInside(base, target))) {
                fs::remove(item, error);
                throw std::runtime_error("link " + relative + " points outside");
            }
        } else if (S_ISREG(info.st_mode)) {
            if (info.st_nlink > 1) throw std::runtime_error("hard link " + relative);
        } else if (!S_ISDIR(info.st_mode)) {
            throw std::runtime_error("special file " + relative);
        }
        // Runs before the iterator descends, so a folder opened to its owner here can be read.
        const mode_t mode = info.st_mode & 07777;
        if (!S_ISLNK(info.st_mode) && safeMode(mode, S_ISDIR(info.st_mode)) != mode &&
            ::chmod(item.c_str(), safeMode(mode, S_ISDIR(info.st_mode))) != 0)
            throw std::system_error(errno, std::generic_category(), "cannot change mode of " + relative);
    }
}

}  // namespace platform::tools
