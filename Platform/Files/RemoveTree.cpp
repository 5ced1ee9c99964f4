#include "Platform/Files/RemoveTree.h"

#include <sys/stat.h>

#include <cerrno>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Gives the owner read, write and search on a folder that lacks any of them.
void openToOwner(const fs::path& folder) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return;
    if ((info.st_mode & S_IRWXU) != S_IRWXU) ::chmod(folder.c_str(), (info.st_mode & 07777) | S_IRWXU);
}

}  // namespace

std::error_code removeTree(const fs::path& path) {
    std::error_code error;
    if (fs::symlink_status(path, error).type() == fs::file_type::directory) {
        openToOwner(path);
        // Each folder is opened up before the iterator descends into it.
        for (fs::recursive_directory_iterator it(path, error), end; !error && it != end;
             it.increment(error)) {
            std::error_code ignored;
            if (it->symlink_status(ignored).type() == fs::file_type::directory) openToOwner(it->path());
        }
    }
    error.clear();
    fs::remove_all(path, error);
    return error;
}

}  // namespace platform
