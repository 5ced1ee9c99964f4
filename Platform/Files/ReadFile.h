#pragma once
#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>

namespace platform {

// The whole content of `file`. A folder fails (EISDIR) rather than reading as empty, a file of
// more than `limit` bytes with EFBIG. Throws std::system_error naming the file; ENOENT when it
// does not exist.
std::string readFile(const std::filesystem::path& file,
                     std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace platform
