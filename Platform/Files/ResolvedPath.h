#pragma once
#include <filesystem>

namespace platform {

// The path with its symbolic links resolved as far as it exists and `.`/`..` removed, without a
// trailing separator: the form in which two bundle locations are compared. Never throws; a path
// that cannot be resolved is only normalised.
std::filesystem::path resolvedPath(const std::filesystem::path& path);

}  // namespace platform
