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
// for an archive to be expanded only once it is whole. Before it reads a byte of that archive, which no
// digest has checked yet, it confines itself (Confinement): where the kernel cannot, it reads nothing
// and ends with ExitStatus::cannotStream too, once the writer closes or says the archive is whole. Every
// entry is written with the guards of libarchive's disk writer, a regular file by one call that keeps them
// (EntryWriter); names and link targets are checked before anything is written, and the finished tree once
// more as a whole. Modes lose set-uid, set-gid, sticky and group or other write. A zip's files are written on
// as many threads as the process has cores, up to eight (ZipExpansion). Failures exit non-zero with a message
// on standard error, and remove whatever the run wrote; a write the system refused ends with its own status
// (ExitStatus), so that a full disk is not taken for a bad archive.
#include <archive.h>
#include <archive_entry.h>
#include <unistd.h>
#ifdef PORVALIS_PROBING_DITTO
#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <iterator>
#endif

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
#include "Platform/Tools/common/Confinement.h"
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
using platform::tools::confine;
using platform::tools::EntryWriter;
using platform::tools::ExpansionBudget;
using platform::tools::failWith;
using platform::tools::GrowingArchive;
using platform::tools::NotConfined;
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

#ifdef PORVALIS_PROBING_DITTO
// Only in the tests' build of ditto, never in the one that ships: what the tests ask through the
// environment of a ditto that expands an archive as it arrives.
namespace probing {

// PORVALIS_PROBE_NO_LANDLOCK: the kernel answers every Landlock call as one without Landlock.
void refuseLandlockWhenAsked() {
    if (!std::getenv("PORVALIS_PROBE_NO_LANDLOCK")) return;
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_landlock_create_ruleset, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &filter) != 0)
        std::abort();
}

void report(const char* what, int result) {
    if (result >= 0) {
        std::fprintf(stderr, "probe %s: done\n", what);
    } else {
        std::fprintf(stderr, "probe %s: refused (%s)\n", what, std::strerror(errno));
    }
}

// PORVALIS_PROBE_FILE, PORVALIS_PROBE_PORT: right after the confinement, makes that file, and
// connects to that TCP port on 127.0.0.1 by a socket made before the confinement, as Landlock must
// refuse, and makes a socket, as the seccomp filter must refuse. Reports each on standard error.
class Probe {
public:
    Probe() {
        if (std::getenv("PORVALIS_PROBE_PORT") &&
            (early_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) < 0)
            std::abort();
    }
    ~Probe() {
        if (early_ >= 0) ::close(early_);
    }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    void run() const {
        if (const char* file = std::getenv("PORVALIS_PROBE_FILE")) {
            const int fd = ::open(file, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            report("create", fd);
            if (fd >= 0) ::close(fd);
        }
        if (const char* port = std::getenv("PORVALIS_PROBE_PORT")) {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<std::uint16_t>(std::atoi(port)));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            report("connect", ::connect(early_, reinterpret_cast<const sockaddr*>(&address), sizeof address));
            const int late = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            report("socket", late);
            if (late >= 0) ::close(late);
        }
    }

private:
    int early_ = -1;
};

}  // namespace probing
#endif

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
    const ZipExpansion expansion;
    GrowingArchive growth;
    if (stream) {
        try {
            fs::create_directories(args[1]);
#ifdef PORVALIS_PROBING_DITTO
            probing::refuseLandlockWhenAsked();
            const probing::Probe probe;
#endif
            confine(args[0], args[1], budget.limit());
#ifdef PORVALIS_PROBING_DITTO
            probe.run();
#endif
        } catch (const NotConfined& e) {
            std::fprintf(stderr,
                         "ditto: cannot confine the expansion (%s): expand the archive once it is whole\n",
                         e.what());
            // Its writer's lines are read all the same, so that telling them never blocks it.
            growth.follow(STDIN_FILENO);
            return ExitStatus::cannotStream;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "ditto: %s\n", e.what());
            return ExitStatus::failed;
        }
    }
    // Reads until the writer says the archive is whole or closes its end; a run that fails sooner
    // ends once the writer closes, which it does when it stops writing.
    std::jthread following;
    if (stream) following = std::jthread([&growth] { growth.follow(STDIN_FILENO); });
    try {
        const auto written = stream   ? expansion.expandGrowing(args[0], args[1], budget, growth)
                             : expand ? expansion.expand(args[0], args[1], budget)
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
