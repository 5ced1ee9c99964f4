#pragma once
#include <filesystem>
#include <string>
#include <string_view>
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

// Changes one byte in the middle of `stored` where it first appears among the bytes of `zip`, as a
// damaged download would; the entry holding it then fails its checksum. Random file data lies in
// the archive as it is (deflate stores what it cannot shrink). Throws std::runtime_error when
// `stored` does not appear.
void damageZip(const std::filesystem::path& zip, std::string_view stored);

}  // namespace support
