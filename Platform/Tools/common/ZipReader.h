#pragma once
#include <archive.h>
#include <archive_entry.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Files/FileDescriptor.h"
#include "Platform/Tools/common/ArchiveHandle.h"
#include "Platform/Tools/common/GrowingArchive.h"

namespace platform::tools {

// The archive file, open once for every reader.
struct ArchiveFile {
    explicit ArchiveFile(const std::filesystem::path& path);

    std::filesystem::path name;
    platform::FileDescriptor fd;
    std::int64_t size = 0;
};

// One libarchive reader of the archive, at its first entry. Of a whole archive, only the zip reader
// that follows the central directory: it lists what other zip tools extract, and knows each entry's
// place and size before its data. It seeks to every entry's header: a seek inside its window costs no
// system call, and one past it reads only a glimpse, so a reader passes over entries cheaply. Of an
// archive still growing, the reader that goes from each entry's header to the next, reading only
// bytes `growth` says are final, waiting for them.
class ZipReader {
public:
    // `from`: where a reader of a growing archive starts, at an entry's header.
    explicit ZipReader(const ArchiveFile& file, const GrowingArchive* growth = nullptr,
                       std::int64_t from = 0);
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    archive* get() const { return in_.get(); }

    // The next entry; null at the end.
    archive_entry* next();

    // Throws std::runtime_error naming `context` and why a read of this reader failed: the growing
    // archive's own words where it ended before it was whole, whichever read met that end, for
    // libarchive puts words of its own ("Truncated ZIP file header") over those of a read that failed.
    [[noreturn]] void fail(const std::string& context) const;
    // Throws as `fail` does where the growing archive ended before it was whole; else returns, for a
    // failure of work that read through this reader to be told as it was.
    void throwIfEnded(const std::string& context) const;

private:
    static la_ssize_t read(archive* a, void* data, const void** buffer);
    static la_int64_t seek(archive*, void* data, la_int64_t offset, int whence);
    static la_int64_t skip(archive*, void* data, la_int64_t request);

    const ArchiveFile& file_;
    const GrowingArchive* growth_;
    std::unique_ptr<char[]> window_;
    std::int64_t start_ = 0;
    std::int64_t length_ = 0;
    std::int64_t position_;
    std::optional<std::string> ended_;  // why the growing archive will never be whole
    ArchiveReader in_;
};

}  // namespace platform::tools
