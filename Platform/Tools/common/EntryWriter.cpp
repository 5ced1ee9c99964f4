#include "Platform/Tools/common/EntryWriter.h"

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

}  // namespace

EntryWriter::EntryWriter(std::filesystem::path folder, ExpansionBudget& budget)
    : folder_(std::move(folder)), budget_(budget), out_(archive_write_disk_new()) {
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
    // The name was checked relative to the folder, which has no links on its way: the disk
    // writer's own absolute-name guard cannot apply to the joined name, and need not.
    if (!folder_.empty()) archive_entry_copy_pathname(entry, (folder_ / name).c_str());

    if (archive_write_header(out_.get(), entry) != ARCHIVE_OK) WriteFailure::raise(out_.get(), name);
    if (type != AE_IFREG) {
        if (archive_write_finish_entry(out_.get()) != ARCHIVE_OK) WriteFailure::raise(out_.get(), name);
        return 0;
    }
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
        if (archive_write_data_block(out_.get(), block, size, offset) != ARCHIVE_OK)
            WriteFailure::raise(out_.get(), name);
        // The disk writer seeks to each piece's offset: only pieces that follow each other from the
        // start make a file of exactly the bytes hashed.
        inOrder = inOrder && offset == hashed;
        if (!inOrder) continue;
        sha.update({static_cast<const char*>(block), size});
        hashed += static_cast<std::int64_t>(size);
    }
    // The disk writer cuts or extends the file to the entry's size as it ends it.
    if (archive_write_finish_entry(out_.get()) != ARCHIVE_OK) WriteFailure::raise(out_.get(), name);
    if (ended && inOrder && (!archive_entry_size_is_set(entry) || archive_entry_size(entry) == hashed))
        written_.add(std::filesystem::path(name).lexically_normal().generic_string(), sha.finish().value);
    return given;
}

void EntryWriter::close() {
    if (archive_write_close(out_.get()) != ARCHIVE_OK)
        WriteFailure::raise(out_.get(), folder_.empty() ? "the expanded folders" : folder_.string());
}

}  // namespace platform::tools
