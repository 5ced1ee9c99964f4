#pragma once
#include <archive_entry.h>
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "Platform/Tools/common/ZipReader.h"

namespace platform::tools {

struct EntryFree {
    void operator()(archive_entry* entry) const { archive_entry_free(entry); }
};
using EntryCopy = std::unique_ptr<archive_entry, EntryFree>;

// Consecutive regular files, [begin, end) in ZipListing::files: one worker's share at a time.
struct Run {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// What a zip archive holds, read once and checked whole before anything is written.
struct ZipListing {
    std::vector<EntryCopy> folders;  // the archive's, then those it leaves to be made on the way
    std::vector<std::size_t> files;  // the place of each regular file among the archive's entries
    std::vector<Run> runs;
    std::vector<EntryCopy> links;
};

// Lists the archive `in` reads from its first entry, each entry checked as the helper tools check
// them (EntryWriter::check, checkLength, no entry below a link listed before it). `root` is the
// destination, canonical. Each entry, once checked, is also shown to `visit`.
ZipListing listZip(ZipReader& in, const std::filesystem::path& root,
                   const std::function<void(archive_entry*)>& visit = {});

// A folder the archive does not list but its entries need, made as libarchive makes such a folder
// on its own: 0777 less the umask, and no time of its own.
EntryCopy unlistedFolder(const std::filesystem::path& name, mode_t umask);

// The normal form of an entry's name, without a folder's closing slash.
std::filesystem::path normalName(std::string_view name);

// Refuses a name that does not fit in a path below `root`: no later step could open the entry by its
// path, and from PATH_MAX on libarchive's writer would make it by stepping down its folders with
// chdir() and back, moving the working folder that every worker's names are relative to.
void checkLength(std::string_view name, const std::filesystem::path& root);

}  // namespace platform::tools
