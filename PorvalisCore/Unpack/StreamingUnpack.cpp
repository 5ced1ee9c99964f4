#include "PorvalisCore/Unpack/StreamingUnpack.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

#include "Platform/Tools/common/ExitStatus.h"

namespace porvalis {
namespace fs = std::filesystem;

namespace {

// ditto is told how far the archive is stored at most once for this many more bytes, or a sixteenth
// of the archive: often enough to keep it close behind the download, rarely enough to cost the
// download nothing.
constexpr std::int64_t tellBytes = std::int64_t{256} << 10;
constexpr std::uint64_t tellParts = 16;

}  // namespace

StreamingUnpack::StreamingUnpack(const Unpacker& unpacker, const fs::path& work, std::uint64_t archiveBytes,
                                 std::stop_token stop)
    : ditto_(unpacker.tools / "ditto"),
      work_(work),
      destination_(Unpacker::destination(work)),
      archiveBytes_(archiveBytes),
      tellEvery_(std::clamp<std::int64_t>(static_cast<std::int64_t>(archiveBytes / tellParts), 1, tellBytes)),
      stop_(std::move(stop)) {}

StreamingUnpack::~StreamingUnpack() {
    // Closed without "end": ditto takes the archive for one that will never be whole.
    ours_.reset();
    if (runner_.joinable()) runner_.join();
}

void StreamingUnpack::stored(const fs::path& file, std::int64_t bytes) noexcept {
    stored_ = bytes;
    if (!started_) {
        started_ = true;
        start(file);
    }
    // The last byte is told at once: ditto reads the archive's listing, at its end, while the digest
    // is checked.
    if (runner_.joinable() &&
        (bytes - told_ >= tellEvery_ || bytes == static_cast<std::int64_t>(archiveBytes_)))
        tell(bytes);
}

void StreamingUnpack::start(const fs::path& file) noexcept {
    // ditto opens the archive by a name of its own beside the unpacked folder: the download gives the
    // file its final name once whole, which may be before ditto has opened it.
    const auto arriving = work_ / "arriving.zip";
    if (::link(file.c_str(), arriving.c_str()) != 0) return;
    // A socket rather than a pipe: a ditto that ended early makes a send fail, not raise SIGPIPE.
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return;
    ours_ = platform::FileDescriptor(fds[0]);
    theirs_ = platform::FileDescriptor(fds[1]);
    try {
        platform::Process process(ditto_, Unpacker::expansionArguments({"-x", "-k", "-stream"}, archiveBytes_,
                                                                       arriving, destination_));
        process.inputFrom = theirs_.get();
        std::packaged_task<platform::Process::Result()> run(
            [process = std::move(process), stop = stop_] { return process.run(stop); });
        result_ = run.get_future();
        runner_ = std::jthread(std::move(run));
    } catch (const std::exception&) {
        // No thread for ditto: the archive is unpacked once whole.
        ours_.reset();
    }
}

std::optional<Unpacker::Unpacked> StreamingUnpack::finish() {
    if (!runner_.joinable()) return std::nullopt;
    if (stored_ > told_) tell(stored_);
    end();
    const auto result = result_.get();
    if (result.exitCode == platform::tools::ExitStatus::cannotStream) return std::nullopt;
    return Unpacker::expanded(destination_, Unpacker::outputOf(ditto_, result));
}

void StreamingUnpack::tell(std::int64_t bytes) noexcept {
    const auto line = std::to_string(bytes) + "\n";
    // A ditto that has ended reads nothing more; its end tells why.
    if (::send(ours_.get(), line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size()))
        told_ = bytes;
}

void StreamingUnpack::end() noexcept {
    static constexpr char line[] = "end\n";
    ::send(ours_.get(), line, sizeof line - 1, MSG_NOSIGNAL);
    ours_.reset();
}

}  // namespace porvalis
