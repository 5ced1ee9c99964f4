#pragma once
#include <filesystem>
#include <system_error>

namespace platform {

// Removes `path` and everything below it, never following a symbolic link. Folders that deny
// their owner access (an archive can hold a folder of mode 000) are opened to their owner first,
// so whoever made a tree can always remove it. Removing nothing is success; otherwise the error
// of the first item that stays.
std::error_code removeTree(const std::filesystem::path& path);

}  // namespace platform
