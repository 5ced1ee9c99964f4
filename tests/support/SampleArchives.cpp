/*
 * Packs a folder tree into a zip by walking it into a list of entries, file contents included,
 * which writeZip then gets in one go.
 */
#include "tests/support/SampleArchives.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/ZipWriter.h"

namespace support {
namespace fs = std::filesystem;

void zipItem(const fs::path& item, const fs::path& zip) {
    // Names are relative to the parent: for /tmp/a/Foo.app the entries are Foo.app,
    // Foo.app/Contents and so on.
    const auto base = item.parent_path();
    std::vector<ZipEntry> entries{{item.filename().string(), ZipEntry::Type::folder, {}, 0755}};
    for (const auto& entry : fs::recursive_directory_iterator(item)) {
        // Lexically: a link is packed under its own name, not the one of what it points to.
        const auto name = entry.path().lexically_relative(base).string();
        const int mode = static_cast<int>(entry.symlink_status().permissions() & fs::perms::mask);
        // Links are tested first because is_directory() follows them: a link to a folder would
        // otherwise be packed as a folder.
        if (entry.is_symlink()) {
            entries.push_back({name, ZipEntry::Type::link, fs::read_symlink(entry.path()).string(), 0755});
        } else if (entry.is_directory()) {
            entries.push_back({name, ZipEntry::Type::folder, {}, mode});
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            entries.push_back({name, ZipEntry::Type::file, {std::istreambuf_iterator<char>(in), {}}, mode});
        }
    }
    writeZip(zip, entries);
}

}  // namespace support
