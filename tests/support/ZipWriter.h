#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace support {

// One entry of a test zip, written as given: hostile names and links are the point.
struct ZipEntry {
    enum class Type { file, folder, link };
    std::string name;
    Type type = Type::file;
    std::string content;  // file data, or the target of a link
    int mode = 0644;
};

// With `utf8Names`, names are stored as UTF-8 with the zip's UTF-8 flag set, as 7-Zip and
// Python's zipfile write them.
void writeZip(const std::filesystem::path& zip, const std::vector<ZipEntry>& entries, bool utf8Names = false);

}  // namespace support
