// Stand-in for the system's ditto, for the two forms the installer uses:
//   ditto -x -k ARCHIVE DEST   expands a zip archive into DEST
//   ditto SRC DST              copies a bundle to a new DST, keeping modes, links and times
// Every entry goes through libarchive's disk writer with its secure flags; names and link
// targets are checked before anything is written, and the finished tree once more as a whole.
// Failures exit non-zero with a message on standard error.
#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "Platform/Tools/common/TreeCheck.h"

namespace fs = std::filesystem;
using platform::tools::escapingLinkTarget;
using platform::tools::secureTree;
using platform::tools::unsafeEntryName;

namespace {

struct ReadDeleter {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct WriteDeleter {
    void operator()(archive* a) const { archive_write_free(a); }
};
using Reader = std::unique_ptr<archive, ReadDeleter>;
using Writer = std::unique_ptr<archive, WriteDeleter>;

constexpr int writeFlags = ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                           ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_NO_OVERWRITE;

[[noreturn]] void fail(archive* a, const std::string& context) {
    const char* text = archive_error_string(a);
    throw std::runtime_error(context + ": " + (text ? text : "unknown error"));
}

Writer diskWriter(int flags) {
    Writer out(archive_write_disk_new());
    archive_write_disk_set_options(out.get(), flags);
    return out;
}

// Checks one entry, named relative to the destination, then writes it at `prefix` + its name.
void writeEntry(archive* in, archive* out, archive_entry* entry, const fs::path& prefix) {
    const std::string name = archive_entry_pathname(entry) ? archive_entry_pathname(entry) : "";
    if (auto why = unsafeEntryName(name)) throw std::runtime_error(*why);
    if (archive_entry_hardlink(entry)) throw std::runtime_error("hard link " + name);
    const auto type = archive_entry_filetype(entry);
    if (type == AE_IFLNK) {
        const char* target = archive_entry_symlink(entry);
        if (auto why = escapingLinkTarget(name, target ? target : "")) throw std::runtime_error(*why);
    } else if (type != AE_IFREG && type != AE_IFDIR) {
        throw std::runtime_error("special file " + name);
    }
    archive_entry_set_perm(entry, archive_entry_perm(entry) & ~(S_ISUID | S_ISGID));
    if (!prefix.empty()) archive_entry_copy_pathname(entry, (prefix / name).c_str());

    if (archive_write_header(out, entry) != ARCHIVE_OK) fail(out, name);
    if (type == AE_IFREG) {
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        for (;;) {
            const int r = archive_read_data_block(in, &block, &size, &offset);
            if (r == ARCHIVE_EOF) break;
            if (r != ARCHIVE_OK) fail(in, name);
            if (archive_write_data_block(out, block, size, offset) != ARCHIVE_OK) fail(out, name);
        }
    }
    if (archive_write_finish_entry(out) != ARCHIVE_OK) fail(out, name);
}

void changeFolder(const fs::path& folder) {
    if (::chdir(folder.c_str()) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot enter " + folder.string());
}

void expandZip(const fs::path& archivePath, const fs::path& destination) {
    const auto source = fs::absolute(archivePath);
    fs::create_directories(destination);
    const auto root = fs::canonical(destination);

    Reader in(archive_read_new());
    archive_read_support_format_zip(in.get());
    if (archive_read_open_filename(in.get(), source.c_str(), 1 << 16) != ARCHIVE_OK)
        fail(in.get(), source.string());
    // Relative names below the destination let libarchive's absolute-path guard stay on.
    changeFolder(root);
    auto out = diskWriter(writeFlags | ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS);
    for (;;) {
        archive_entry* entry = nullptr;
        const int r = archive_read_next_header(in.get(), &entry);
        if (r == ARCHIVE_EOF) break;
        if (r != ARCHIVE_OK) fail(in.get(), source.string());
        writeEntry(in.get(), out.get(), entry, {});
    }
    if (archive_write_close(out.get()) != ARCHIVE_OK) fail(out.get(), root.string());
    secureTree(root);
}

void copyBundle(const fs::path& sourcePath, const fs::path& destinationPath) {
    const auto source = fs::canonical(sourcePath);
    const auto destination = fs::absolute(destinationPath).lexically_normal();
    if (fs::exists(fs::symlink_status(destination)))
        throw std::runtime_error(destination.string() + " already exists");
    fs::create_directories(destination.parent_path());
    const auto parent = fs::canonical(destination.parent_path());
    const auto name = destination.filename();

    Reader in(archive_read_disk_new());
    archive_read_disk_set_symlink_physical(in.get());
    archive_read_disk_set_behavior(in.get(), ARCHIVE_READDISK_NO_TRAVERSE_MOUNTS);
    if (archive_read_disk_open(in.get(), source.c_str()) != ARCHIVE_OK) fail(in.get(), source.string());
    // The disk reader moves the working folder as it walks, so names written here are absolute.
    auto out = diskWriter(writeFlags);
    for (;;) {
        archive_entry* entry = nullptr;
        const int r = archive_read_next_header(in.get(), &entry);
        if (r == ARCHIVE_EOF) break;
        if (r != ARCHIVE_OK) fail(in.get(), source.string());
        const auto relative = fs::path(archive_entry_pathname(entry)).lexically_relative(source);
        const auto renamed = relative == "." ? name : name / relative;
        archive_entry_copy_pathname(entry, renamed.c_str());
        writeEntry(in.get(), out.get(), entry, parent);
        archive_read_disk_descend(in.get());
    }
    if (archive_write_close(out.get()) != ARCHIVE_OK) fail(out.get(), destination.string());
    secureTree(parent / name);
}

int usage() {
    std::fputs("usage: ditto -x -k ARCHIVE DEST | ditto SRC DST\n", stderr);
    return 64;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::string_view first = argc > 1 ? argv[1] : "";
        if (argc == 5 && first == "-x" && std::string_view(argv[2]) == "-k") {
            expandZip(argv[3], argv[4]);
        } else if (argc == 3 && !first.starts_with("-")) {
            copyBundle(argv[1], argv[2]);
        } else {
            return usage();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ditto: %s\n", e.what());
        return 1;
    }
    return 0;
}
