/*
 * Gives different spellings of one location a single comparable form, falling back to text-only
 * clean-up.
 */
#include "Platform/Files/ResolvedPath.h"

#include <system_error>

namespace platform {

std::filesystem::path resolvedPath(const std::filesystem::path& path) {
    std::error_code error;
    auto result = std::filesystem::weakly_canonical(path, error);
    if (error) result = path.lexically_normal();
    // "/a/b/" ends in an empty filename and becomes "/a/b"; "/" has no relative part and stays.
    if (!result.has_filename() && result.has_relative_path()) result = result.parent_path();
    return result;
}

}  // namespace platform
