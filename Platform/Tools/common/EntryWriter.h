#pragma once
#include <archive.h>
#include <archive_entry.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <stop_token>

#include "Platform/Crypto/WrittenDigests.h"
#include "Platform/Files/FileDescriptor.h"
#include "Platform/Tools/common/ArchiveHandle.h"
#include "Platform/Tools/common/ExpansionBudget.h"

namespace platform::tools {

// Writes checked archive entries below one folder through libarchive's disk writer, with its
// guards against `..` and writing through a link, never replacing anything, keeping times and
// safe modes. A regular file is made in one call with the same guards (openat2 beneath the folder,
// through no link, over nothing) and written here, where the disk writer would look at every folder
// on its way; where that call cannot make it, the disk writer does. Each writer belongs to one thread;
// several may write below the same folder at once, as long as only one of them makes folders: libarchive
// reads the umask by setting it for a moment, so a folder another thread makes meanwhile may miss its umask
// (the tree check still takes write away from group and others). Each regular file is hashed from the bytes
// as they are written.
class EntryWriter {
public:
    // Names are taken relative to `folder`, which must be canonical, or, when it is empty, to the
    // working folder, where libarchive's own guard against absolute names holds as well. File data
    // is spent from `budget`.
    EntryWriter(std::filesystem::path folder, ExpansionBudget& budget);

    // Throws std::runtime_error why `entry` may not be written: an unsafe name, a hard link, a link
    // pointing outside on its text, or a type other than file, folder and link.
    static void check(archive_entry* entry);

    // Checks `entry`, then writes it, reading a file's data from `in`; answers the bytes of file data
    // written. A stop request between two blocks leaves the file partly written: the caller removes
    // what a stopped run wrote. Throws WriteFailure when the system refused a write, else
    // std::runtime_error, naming the entry.
    std::int64_t write(archive* in, archive_entry* entry, std::stop_token stop = {});

    // Gives the folders this writer made their modes and times, now that nothing more is written
    // into them. Throws WriteFailure or std::runtime_error.
    void close();

    // The digests of the regular files written so far, by their names relative to the folder, taken
    // away. A file whose data came in pieces out of order (as a sparse file's) or fell short of its
    // size is left out: its bytes on disk are not simply those it was given.
    WrittenDigests takeWritten() { return std::move(written_); }

private:
    // Stores a piece of a file's data at its offset.
    using Store = std::function<void(const void* block, size_t size, la_int64_t offset)>;
    // Writes the data of the regular file `entry` into `file`, made new for it, then gives it its mode
    // and times, as the disk writer would.
    std::int64_t writeFile(platform::FileDescriptor file, archive* in, archive_entry* entry,
                           std::stop_token stop);
    // Reads the data of `entry` from `in` into `store`, spending it from the budget and hashing it;
    // answers the bytes given.
    std::int64_t copyData(archive* in, archive_entry* entry, const std::string& name, std::stop_token stop,
                          const Store& store);

    std::filesystem::path folder_;
    platform::FileDescriptor base_;  // folder_, open; none for the working folder
    std::time_t started_;
    ExpansionBudget& budget_;
    ArchiveWriter out_;
    WrittenDigests written_;
};

}  // namespace platform::tools
