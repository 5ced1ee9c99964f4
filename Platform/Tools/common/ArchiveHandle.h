#pragma once
#include <archive.h>

#include <memory>
#include <string>

namespace platform::tools {

// Owners of libarchive's reader and writer objects, and the one way the tools report their errors.
struct ArchiveReadFree {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct ArchiveWriteFree {
    void operator()(archive* a) const { archive_write_free(a); }
};
using ArchiveReader = std::unique_ptr<archive, ArchiveReadFree>;
using ArchiveWriter = std::unique_ptr<archive, ArchiveWriteFree>;

// Throws std::runtime_error: `context`, then libarchive's text for the last error of `a`.
[[noreturn]] void failWith(archive* a, const std::string& context);

}  // namespace platform::tools
