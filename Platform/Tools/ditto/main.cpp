// Stand-in for the system's ditto, for the two forms the installer uses:
//   ditto -x -k [-stream] [-limit BYTES] [-digests] ARCHIVE DEST
//                                                        expands a zip archive into DEST
//   ditto [-limit BYTES] [-digests] SRC DST              copies a bundle to a new DST, keeping
//                                                        modes, links and times
// Our own options: -limit caps the bytes of file data written (an archive's expansion is bounded
// by its caller); -digests prints, once everything is in place, the SHA-256 of each regular file
// written, taken from the bytes as they were written, by its path relative to DEST's folder for a
// copy and to DEST for an expansion (WrittenDigests::text), so that the caller need not read the
// files back to check them; -stream expands ARCHIVE while its writer still writes it, which tells
// on standard input how far it is final and when it is whole (GrowingArchive,
// ZipExpansion::expandGrowing), and ends with ExitStatus::cannotStream, having written nothing,
// for an archive to be expanded only once it is whole. Every entry is written with the guards of libarchive's
// disk writer, a regular file by one call that keeps them (EntryWriter); names and link targets are checked
// before anything is written, and the finished tree once more as a whole. Modes lose set-uid, set-gid, sticky and group or other write. A zip's files are written on
// as many threads as the process has cores, up to eight (ZipExpansion). Failures exit non-zero with a message
// on standard error, and remove whatever the run wrote; a write the system refused ends with its own status
// (ExitStatus), so that a full disk is not taken for a bad archive.
#include <archive.h>
#include <archive_entry.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Platform/Files/RemoveTree.h"
#include "Platform/Tools/common/ArchiveHandle.h"
#include "Platform/Tools/common/ByteCount.h"
#include "Platform/Tools/common/EntryWriter.h"
#include "Platform/Tools/common/ExitStatus.h"
#include "Platform/Tools/common/ExpansionBudget.h"
#include "Platform/Tools/common/GrowingArchive.h"
#include "Platform/Tools/common/TreeCheck.h"
#include "Platform/Tools/common/WriteFailure.h"
#include "Platform/Tools/common/ZipExpansion.h"

namespace fs = std::filesystem;
using platform::tools::ArchiveReader;
using platform::tools::byteCount;
using platform::tools::EntryWriter;
using platform::tools::ExpansionBudget;
using platform::tools::failWith;
using platform::tools::GrowingArchive;
using platform::tools::secureTree;
using platform::tools::WriteFailure;
using platform::tools::ZipExpansion;
namespace ExitStatus = platform::tools::ExitStatus;

namespace {

// Answers the digests of the files written, by their paths relative to the destination's folder.
platform::WrittenDigests copyBundle(const fs::path& sourcePath, const fs::path& destinationPath,
                                    ExpansionBudget& budget) {
    const auto source = fs::canonical(sourcePath);
    const auto destination = fs::absolute(destinationPath).lexically_normal();
    if (fs::exists(fs::symlink_status(destination)))
        throw std::runtime_error(destination.string() + " already exists");
    fs::create_directories(destination.parent_path());
    const auto parent = fs::canonical(destination.parent_path());
    const auto name = destination.filename();
    try {
        ArchiveReader in(archive_read_disk_new());
        archive_read_disk_set_symlink_physical(in.get());
        archive_read_disk_set_behavior(in.get(), ARCHIVE_READDISK_NO_TRAVERSE_MOUNTS);
        if (archive_read_disk_open(in.get(), source.c_str()) != ARCHIVE_OK)
            failWith(in.get(), source.string());
        EntryWriter out(parent, budget);
        for (;;) {
            archive_entry* entry = nullptr;
            const int r = archive_read_next_header(in.get(), &entry);
            if (r == ARCHIVE_EOF) break;
            if (r != ARCHIVE_OK) failWith(in.get(), source.string());
            const auto relative = fs::path(archive_entry_pathname(entry)).lexically_relative(source);
            const auto renamed = relative == "." ? name : name / relative;
            archive_entry_copy_pathname(entry, renamed.c_str());
            out.write(in.get(), entry);
            archive_read_disk_descend(in.get());
        }
        out.close();
        secureTree(parent / name);
        return out.takeWritten();
    } catch (...) {
        platform::removeTree(parent / name);
        throw;
    }
}

int usage() {
    std::fputs(
        "usage: ditto -x -k [-stream] [-limit BYTES] [-digests] ARCHIVE DEST | ditto [-limit BYTES] "
        "[-digests] "
        "SRC DST\n",
        stderr);
    return ExitStatus::usage;
}

}  // namespace

int main(int argc, char** argv) {
    // Every zip entry's time goes through the local time zone; with TZ unset, the C library looks
    // at /etc/localtime again for each one, which costs more than the rest of a small entry.
    ::setenv("TZ", ":/etc/localtime", 0);
    std::vector<std::string_view> args(argv + 1, argv + argc);
    const bool expand = args.size() >= 2 && args[0] == "-x" && args[1] == "-k";
    if (expand) args.erase(args.begin(), args.begin() + 2);
    const bool stream = expand && !args.empty() && args[0] == "-stream";
    if (stream) args.erase(args.begin());
    std::optional<std::uint64_t> limit;
    if (args.size() >= 2 && args[0] == "-limit") {
        limit = byteCount(args[1]);
        if (!limit) return usage();
        args.erase(args.begin(), args.begin() + 2);
    }
    const bool digests = !args.empty() && args[0] == "-digests";
    if (digests) args.erase(args.begin());
    if (args.size() != 2 || args[0].starts_with("-") || args[1].starts_with("-")) return usage();
    ExpansionBudget budget(limit.value_or(std::numeric_limits<std::uint64_t>::max()));
    GrowingArchive growth;
    // Reads until the writer says the archive is whole or closes its end; a run that fails sooner
    // ends once the writer closes, which it does when it stops writing.
    std::jthread following;
    if (stream) following = std::jthread([&growth] { growth.follow(STDIN_FILENO); });
    try {
        const auto written = stream   ? ZipExpansion().expandGrowing(args[0], args[1], budget, growth)
                             : expand ? ZipExpansion().expand(args[0], args[1], budget)
                                      : copyBundle(args[0], args[1], budget);
        if (digests) {
            const auto text = written.text();
            if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
                throw std::runtime_error("cannot print the digests");
        }
    } catch (const ZipExpansion::CannotStream& e) {
        std::fprintf(stderr, "ditto: %s\n", e.what());
        return ExitStatus::cannotStream;
    } catch (const WriteFailure& e) {
        std::fprintf(stderr, "ditto: %s\n", e.what());
        return e.exitStatus();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ditto: %s\n", e.what());
        return ExitStatus::failed;
    }
    return 0;
}
