#include "Platform/Files/OthersCanChange.h"

#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace platform {

std::optional<std::filesystem::path> othersCanChange(const std::filesystem::path& path) {
    std::error_code error;
    const auto resolved = std::filesystem::canonical(path, error);
    if (error) return path;
    const auto user = ::geteuid();
    for (auto at = resolved;; at = at.parent_path()) {
        struct stat status {};
        // lstat: the resolved path holds no link, so one found here was put in while checking.
        if (::lstat(at.c_str(), &status) != 0 || S_ISLNK(status.st_mode)) return at;
        if ((status.st_uid != user && status.st_uid != 0) || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
            return at;
        }
        if (at == at.root_path()) return std::nullopt;
    }
}

}  // namespace platform
