#pragma once
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace support {

// The file's bytes; empty when it cannot be read, which a test's comparison then shows.
std::string read(const std::filesystem::path& file);

// Writes `bytes` over whatever the file held, making its folders first. Throws when it cannot.
void write(const std::filesystem::path& file, std::string_view bytes);

// The names of the folder's items.
std::set<std::string> listing(const std::filesystem::path& folder);

}  // namespace support
