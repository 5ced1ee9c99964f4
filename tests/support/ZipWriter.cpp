/*
 * Builds zip archives through libarchive and alters single bytes in finished ones. writeZip makes
 * one writer, then sends a header for each entry in the order given, followed by the data of files
 * that have content. damageZip works on the raw bytes of a written archive and knows nothing of
 * its entries.
 */
#include "tests/support/ZipWriter.h"

#include <archive.h>
#include <archive_entry.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace support {

void writeZip(const std::filesystem::path& zip, const std::vector<ZipEntry>& entries, bool utf8Names) {
    std::unique_ptr<archive, decltype(&archive_write_free)> out(archive_write_new(), archive_write_free);
    archive_write_set_format_zip(out.get());
    // Set before the first header goes out, so that it applies to the names of all entries.
    if (utf8Names && archive_write_set_options(out.get(), "zip:hdrcharset=UTF-8") != ARCHIVE_OK)
        throw std::runtime_error(archive_error_string(out.get()));
    if (archive_write_open_filename(out.get(), zip.c_str()) != ARCHIVE_OK)
        throw std::runtime_error(archive_error_string(out.get()));
    for (const auto& e : entries) {
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                            archive_entry_free);
        if (utf8Names) {
            archive_entry_set_pathname_utf8(entry.get(), e.name.c_str());
        } else {
            archive_entry_set_pathname(entry.get(), e.name.c_str());
        }
        archive_entry_set_perm(entry.get(), e.mode);
        switch (e.type) {
            case ZipEntry::Type::file:
                archive_entry_set_filetype(entry.get(), AE_IFREG);
                archive_entry_set_size(entry.get(), static_cast<la_int64_t>(e.content.size()));
                break;
            case ZipEntry::Type::folder:
                archive_entry_set_filetype(entry.get(), AE_IFDIR);
                break;
            case ZipEntry::Type::link:
                archive_entry_set_filetype(entry.get(), AE_IFLNK);
                archive_entry_set_symlink(entry.get(), e.content.c_str());
                break;
        }
        // A mere warning from libarchive throws as well, since just ARCHIVE_OK passes.
        if (archive_write_header(out.get(), entry.get()) != ARCHIVE_OK)
            throw std::runtime_error(archive_error_string(out.get()));
        // A link's content already went into the header as its target, so only files send data.
        if (e.type == ZipEntry::Type::file && !e.content.empty())
            archive_write_data(out.get(), e.content.data(), e.content.size());
    }
    archive_write_close(out.get());
}

void damageZip(const std::filesystem::path& zip, std::string_view stored) {
    std::string bytes;
    {
        // The inner scope closes the reader before the same path is truncated and rewritten below.
        std::ifstream in(zip, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto at = bytes.find(stored);
    if (at == std::string::npos) throw std::runtime_error("the bytes to damage are not in " + zip.string());
    // XOR with a nonzero value always changes the byte; for a `stored` of 5 bytes found at 40,
    // byte 42 changes.
    bytes[at + stored.size() / 2] ^= 0x5a;
    std::ofstream(zip, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace support
