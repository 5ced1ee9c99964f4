#pragma once
#include <filesystem>
#include <string>

namespace platform {

// The whole content of `file`. A folder fails (EISDIR) rather than reading as empty. Throws
// std::system_error naming the file; ENOENT when it does not exist.
std::string readFile(const std::filesystem::path& file);

}  // namespace platform
