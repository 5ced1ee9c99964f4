// Stand-in for the system's ditto, for the two forms the installer uses:
//   ditto -x -k [-limit BYTES] ARCHIVE DEST   expands a zip archive into DEST
//   ditto [-limit BYTES] SRC DST              copies a bundle to a new DST, keeping modes, links
//                                             and times
// -limit caps the bytes of file data written (our own option: an archive's expansion is bounded
// by its caller). Every entry goes through libarchive's disk writer with its secure flags; names
// and link targets are checked before anything is written, and the finished tree once more as a
// whole. Modes lose set-uid, set-gid, sticky and group or other write. Failures exit non-zero with
// a message on standard error, and remove whatever the run wrote.
#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "Platform/Files/RemoveTree.h"
#include "Platform/Tools/common/ByteCount.h"
#include "Platform/Tools/common/TreeCheck.h"

namespace fs = std::filesystem;
using platform::tools::byteCount;
using platform::tools::escapingLinkTarget;
using platform::tools::safeMode;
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

// The bytes of file data a run may still write.
struct Budget {
    std::uint64_t left = std::numeric_limits<std::uint64_t>::max();

    void spend(std::size_t bytes, const std::string& name) {
        if (bytes > left) throw std::runtime_error("the archive expands to more than its limit at " + name);
        left -= bytes;
    }
};

// Checks one entry, named relative to the destination, then writes it at `prefix` + its name.
void writeEntry(archive* in, archive* out, archive_entry* entry, const fs::path& prefix, Budget& budget) {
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
    archive_entry_set_perm(entry, safeMode(archive_entry_perm(entry), type == AE_IFDIR));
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
            budget.spend(size, name);
            if (archive_write_data_block(out, block, size, offset) != ARCHIVE_OK) fail(out, name);
        }
    }
    if (archive_write_finish_entry(out) != ARCHIVE_OK) fail(out, name);
}

void changeFolder(const fs::path& folder) {
    if (::chdir(folder.c_str()) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot enter " + folder.string());
}

// The names directly inside `folder`.
std::set<fs::path> namesIn(const fs::path& folder) {
    std::set<fs::path> names;
    for (const auto& item : fs::directory_iterator(folder)) names.insert(item.path().filename());
    return names;
}

void expandZip(const fs::path& archivePath, const fs::path& destination, Budget budget) {
    const auto source = fs::absolute(archivePath);
    fs::create_directories(destination);
    const auto root = fs::canonical(destination);
    const auto before = namesIn(root);
    try {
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
            writeEntry(in.get(), out.get(), entry, {}, budget);
        }
        if (archive_write_close(out.get()) != ARCHIVE_OK) fail(out.get(), root.string());
        secureTree(root);
    } catch (...) {
        // Links that are harmless by their text alone can lead out together, and the tree check
        // has not run over a failed expansion: nothing it wrote may stay.
        for (const auto& name : namesIn(root))
            if (!before.contains(name)) platform::removeTree(root / name);
        throw;
    }
}

void copyBundle(const fs::path& sourcePath, const fs::path& destinationPath, Budget budget) {
    const auto source = fs::canonical(sourcePath);
    const auto destination = fs::absolute(destinationPath).lexically_normal();
    if (fs::exists(fs::symlink_status(destination)))
        throw std::runtime_error(destination.string() + " already exists");
    fs::create_directories(destination.parent_path());
    const auto parent = fs::canonical(destination.parent_path());
    const auto name = destination.filename();
    try {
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
            writeEntry(in.get(), out.get(), entry, parent, budget);
            archive_read_disk_descend(in.get());
        }
        if (archive_write_close(out.get()) != ARCHIVE_OK) fail(out.get(), destination.string());
        secureTree(parent / name);
    } catch (...) {
        platform::removeTree(parent / name);
        throw;
    }
}

int usage() {
    std::fputs("usage: ditto -x -k [-limit BYTES] ARCHIVE DEST | ditto [-limit BYTES] SRC DST\n", stderr);
    return 64;
}

}  // namespace

int main(int argc, char** argv) {
    // libarchive converts names flagged as UTF-8 into the locale's character type; the C locale
    // has none, and every such name would be refused.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    std::vector<std::string_view> args(argv + 1, argv + argc);
    const bool expand = args.size() >= 2 && args[0] == "-x" && args[1] == "-k";
    if (expand) args.erase(args.begin(), args.begin() + 2);
    Budget budget;
    if (args.size() >= 2 && args[0] == "-limit") {
        const auto limit = byteCount(args[1]);
        if (!limit) return usage();
        budget.left = *limit;
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() != 2 || args[0].starts_with("-") || args[1].starts_with("-")) return usage();
    try {
        if (expand) {
            expandZip(args[0], args[1], budget);
        } else {
            copyBundle(args[0], args[1], budget);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ditto: %s\n", e.what());
        return 1;
    }
    return 0;
}
