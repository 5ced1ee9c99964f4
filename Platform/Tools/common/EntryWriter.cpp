#include "Platform/Tools/common/EntryWriter.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "Platform/Tools/common/TreeCheck.h"
#include "Platform/Tools/common/WriteFailure.h"

namespace platform::tools {

namespace {

constexpr int writeFlags = ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                           ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_NO_OVERWRITE;

std::string nameOf(archive_entry* entry) {
    const char* name = archive_entry_pathname(entry);
    return name ? name : "";
}

// Makes a new file at `name` below `folder` (a descriptor, or AT_FDCWD for the working folder), open
// to its owner alone until it is written: in one call, beneath the folder, through no link, over
// nothing, as the disk writer's guards would have it, where they look at each folder on the way.
// -1 when it cannot (a name those guards refuse, a folder not made yet, a system without the call):
// the disk writer then makes the file or says why not.
int openNewFile(int folder, const std::string& name) {
    open_how how{};
    how.flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    how.mode = S_IRUSR | S_IWUSR;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    return static_cast<int>(::syscall(SYS_openat2, folder, name.c_str(), &how, sizeof how));
}

}  // namespace

EntryWriter::EntryWriter(std::filesystem::path folder, ExpansionBudget& budget)
    : folder_(std::move(folder)),
      base_(folder_.empty() ? platform::FileDescriptor()
                            : platform::FileDescriptor::open(folder_, O_PATH | O_DIRECTORY)),
      started_(std::time(nullptr)),
      budget_(budget),
      out_(archive_write_disk_new()) {
    archive_write_disk_set_options(
        out_.get(), folder_.empty() ? writeFlags | ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS : writeFlags);
}

void EntryWriter::check(archive_entry* entry) {
    const auto name = nameOf(entry);
    if (auto why = unsafeEntryName(name)) throw std::runtime_error(*why);
    if (archive_entry_hardlink(entry)) throw std::runtime_error("hard link " + name);
    const auto type = archive_entry_filetype(entry);
    if (type == AE_IFLNK) {
        const char* target = archive_entry_symlink(entry);
        if (auto why = escapingLinkTarget(name, target ? target : "")) throw std::runtime_error(*why);
    } else if (type != AE_IFREG && type != AE_IFDIR) {
        throw std::runtime_error("special file " + name);
    }
}

std::int64_t EntryWriter::write(archive* in, archive_entry* entry, std::stop_token stop) {
    check(entry);
    const auto name = nameOf(entry);
    const auto type = archive_entry_filetype(entry);
    archive_entry_set_perm(entry, safeMode(archive_entry_perm(entry), type == AE_IFDIR));
    if (type == AE_IFREG) {
        if (const int fd = openNewFile(folder_.empty() ? AT_FDCWD : base_.get(), name); fd >= 0)
            return writeFile(platform::FileDescriptor(fd, name), in, entry, stop);
    }
    // The name was checked relative to the folder, which has no links on its way: the disk
    // writer's own absolute-name guard cannot apply to the joined name, and need not.
    if (!folder_.empty()) archive_entry_copy_pathname(entry, (folder_ / name).c_str());

    if (archive_write_header(out_.get(), entry) != ARCHIVE_OK) WriteFailure::raise(out_.get(), name);
    if (type != AE_IFREG) {
        if (archive_write_finish_entry(out_.get()) != ARCHIVE_OK) WriteFailure::raise(out_.get(), name);
        return 0;
    }
    const auto given =
        copyData(in, entry, name, stop, [&](const void* block, size_t size, la_int64_t offset) {
            if (archive_write_data_block(out_.get(), block, size, offset) != ARCHIVE_OK)
                WriteFailure::raise(out_.get(), name);
        });
    // The disk writer cuts or extends the file to the entry's size as it ends it.
    if (archive_write_finish_entry(out_.get()) != ARCHIVE_OK) WriteFailure::raise(out_.get(), name);
    return given;
}

std::int64_t EntryWriter::writeFile(platform::FileDescriptor file, archive* in, archive_entry* entry,
                                    std::stop_token stop) {
    const auto name = nameOf(entry);
    const bool sized = archive_entry_size_is_set(entry);
    const auto size = archive_entry_size(entry);
    std::int64_t at = 0, end = 0;
    const auto given =
        copyData(in, entry, name, stop, [&](const void* block, size_t length, la_int64_t offset) {
            // As the disk writer does: pieces land at their offsets, nothing past the entry's size.
            if (offset != at && ::lseek(file.get(), offset, SEEK_SET) < 0) WriteFailure::raise(errno, name);
            at = offset;
            if (sized)
                length = static_cast<size_t>(
                    std::clamp<std::int64_t>(size - at, 0, static_cast<std::int64_t>(length)));
            for (const char* bytes = static_cast<const char*>(block); length > 0;) {
                const auto wrote = ::write(file.get(), bytes, length);
                if (wrote < 0 && errno == EINTR) continue;
                if (wrote < 0) WriteFailure::raise(errno, name);
                bytes += wrote;
                length -= static_cast<size_t>(wrote);
                at += wrote;
            }
            end = std::max(end, at);
        });
    if (sized && end < size && ::ftruncate(file.get(), size) != 0) WriteFailure::raise(errno, name);
    if (::fchmod(file.get(), archive_entry_perm(entry)) != 0) WriteFailure::raise(errno, name);
    // As the disk writer sets them: a time the entry lacks is the writer's start, when it has any.
    const bool timed = archive_entry_atime_is_set(entry) || archive_entry_mtime_is_set(entry);
    const auto time = [&](bool set, time_t seconds, long nanoseconds) {
        return set ? timespec{seconds, nanoseconds} : timespec{started_, 0};
    };
    const timespec times[2] = {
        time(archive_entry_atime_is_set(entry), archive_entry_atime(entry), archive_entry_atime_nsec(entry)),
        time(archive_entry_mtime_is_set(entry), archive_entry_mtime(entry), archive_entry_mtime_nsec(entry))};
    if (timed && ::futimens(file.get(), times) != 0) WriteFailure::raise(errno, name);
    try {
        file.close();
    } catch (const std::system_error& error) {
        WriteFailure::raise(error.code().value(), name);
    }
    return given;
}

std::int64_t EntryWriter::copyData(archive* in, archive_entry* entry, const std::string& name,
                                   std::stop_token stop, const Store& store) {
    Sha256 sha;
    std::int64_t hashed = 0, given = 0;
    bool inOrder = true, ended = false;
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    while (!stop.stop_requested()) {
        const int r = archive_read_data_block(in, &block, &size, &offset);
        if (r == ARCHIVE_EOF) {
            ended = true;
            break;
        }
        if (r != ARCHIVE_OK) failWith(in, name);
        budget_.spend(size, name);
        given += static_cast<std::int64_t>(size);
        store(block, size, offset);
        // Pieces land at their offsets: only pieces that follow each other from the start make a
        // file of exactly the bytes hashed.
        inOrder = inOrder && offset == hashed;
        if (!inOrder) continue;
        sha.update({static_cast<const char*>(block), size});
        hashed += static_cast<std::int64_t>(size);
    }
    if (ended && inOrder && (!archive_entry_size_is_set(entry) || archive_entry_size(entry) == hashed))
        written_.add(std::filesystem::path(name).lexically_normal().generic_string(), sha.finish().value);
    return given;
}

void EntryWriter::close() {
    if (archive_write_close(out_.get()) != ARCHIVE_OK)
        WriteFailure::raise(out_.get(), folder_.empty() ? "the expanded folders" : folder_.string());
}

}  // namespace platform::tools
