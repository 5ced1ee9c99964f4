#include "PorvalisCore/Unpack/StreamingUnpack.h"

#include <linux/sockios.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <exception>
#include <memory>
#include <string>
#include <system_error>

#include "Platform/Tools/common/ExitStatus.h"
#include "PorvalisCore/Unpack/CancellationError.h"

namespace porvalis {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// ditto is told how far the archive is stored at most once for this many more bytes, or a sixteenth
// of the archive: often enough to keep it close behind the download, rarely enough to cost the
// download nothing.
constexpr std::int64_t tellBytes = std::int64_t{256} << 10;
constexpr std::uint64_t tellParts = 16;

// The bytes sent on `socket` that its reader has not taken yet.
int unread(const platform::FileDescriptor& socket) {
    int bytes = 0;
    return ::ioctl(socket.get(), SIOCOUTQ, &bytes) == 0 ? bytes : 0;
}

std::string durationText(std::chrono::milliseconds duration) {
    const auto count = duration.count();
    return count % 1000 == 0 ? std::to_string(count / 1000) + " s" : std::to_string(count) + " ms";
}

}  // namespace

StreamingUnpack::StreamingUnpack(const Unpacker& unpacker, const fs::path& work, std::uint64_t archiveBytes,
                                 std::stop_token stop)
    : ditto_(unpacker.tools / "ditto"),
      work_(work),
      destination_(Unpacker::destination(work)),
      archiveBytes_(archiveBytes),
      tellEvery_(std::clamp<std::int64_t>(static_cast<std::int64_t>(archiveBytes / tellParts), 1, tellBytes)),
      stallBound_(unpacker.stallBound),
      stopWith_(std::move(stop), [this] { stop_.request_stop(); }) {}

StreamingUnpack::~StreamingUnpack() {
    endWriter();
    // Closed without "end": ditto takes the archive for one that will never be whole.
    ours_.reset();
    if (!runner_.joinable()) return;
    if (result_.valid() && result_.wait_for(stallBound_) == std::future_status::timeout) stop_.request_stop();
    runner_.join();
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
    // A socket rather than a pipe: a ditto that ended makes a send fail, not raise SIGPIPE.
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return;
    ours_ = platform::FileDescriptor(fds[0]);
    auto theirs = std::make_shared<platform::FileDescriptor>(fds[1]);
    wake_ = platform::FileDescriptor(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    try {
        if (!wake_.valid()) throw std::system_error(errno, std::generic_category(), "eventfd");
        writer_ = std::jthread([this](std::stop_token stop) { write(std::move(stop)); });
        platform::Process process(ditto_, Unpacker::expansionArguments({"-x", "-k", "-stream"}, archiveBytes_,
                                                                       arriving, destination_));
        process.inputFrom = std::move(theirs);
        std::packaged_task<platform::Process::Result()> run([this, process = std::move(process)] {
            auto result = process.run(stop_.get_token());
            ended(result);
            return result;
        });
        result_ = run.get_future();
        runner_ = std::jthread(std::move(run));
    } catch (const std::exception&) {
        // No thread for ditto: the archive is unpacked once whole.
        endWriter();
        ours_.reset();
    }
}

void StreamingUnpack::tell(std::int64_t bytes) noexcept {
    {
        std::lock_guard guard(lock_);
        lines_.stored(bytes);
        sendLocked();
    }
    told_ = bytes;
    // The writer sends what the input had no room for, and watches ditto take it.
    wake();
}

void StreamingUnpack::wake() const noexcept {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = ::write(wake_.get(), &one, sizeof one);
}

void StreamingUnpack::endWriter() noexcept {
    if (!writer_.joinable()) return;
    writer_.request_stop();
    wake();
    writer_.join();
}

std::optional<Unpacker::Failure> StreamingUnpack::failure() const {
    std::lock_guard guard(lock_);
    return failure_;
}

void StreamingUnpack::fail(Unpacker::Failure failure) {
    {
        std::lock_guard guard(lock_);
        if (!failure_) failure_ = std::move(failure);
    }
    stop_.request_stop();
}

void StreamingUnpack::ended(const platform::Process::Result& result) {
    {
        std::lock_guard guard(lock_);
        if (toldWhole_) return;
    }
    // Ended for the stop given, or for a stall already told; or an archive to unpack once whole.
    if (stop_.stop_requested() || result.exitCode == platform::tools::ExitStatus::cannotStream) return;
    try {
        Unpacker::outputOf(ditto_, result);
        fail(Unpacker::Failure::tool(ditto_.filename().string() + " ended before the archive was whole"));
    } catch (const Unpacker::Failure& failure) {
        fail(failure);
    } catch (const CancellationError&) {
        // A stop that came meanwhile.
    }
}

StreamingUnpack::Sent StreamingUnpack::sendLocked() {
    for (;;) {
        const int waiting = unread(ours_);
        if (waiting == 0 || waiting < unreadAfterSend_) quietSince_ = Clock::now();
        unreadAfterSend_ = waiting;
        const auto chunk = lines_.next();
        if (chunk.empty()) return Sent::all;
        const auto sent = ::send(ours_.get(), chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            lines_.sent(static_cast<std::size_t>(sent));
            // Nothing follows "end": ditto's input ends there.
            if (lines_.ended()) ::shutdown(ours_.get(), SHUT_WR);
            unreadAfterSend_ = unread(ours_);
        } else if (errno != EINTR) {
            // A closed input: how ditto ended tells why.
            return errno == EAGAIN || errno == EWOULDBLOCK ? Sent::full : Sent::closed;
        }
    }
}

void StreamingUnpack::write(std::stop_token stop) {
    while (!stop.stop_requested()) {
        Sent state = Sent::all;
        int waiting = 0;
        auto quietSince = Clock::now();
        {
            std::lock_guard guard(lock_);
            state = sendLocked();
            waiting = unreadAfterSend_;
            quietSince = quietSince_;
        }
        if (state == Sent::closed) return;
        const auto now = Clock::now();
        if (waiting > 0 && now - quietSince >= stallBound_) {
            return fail(Unpacker::Failure::tool(ditto_.filename().string() +
                                                " stalled: it took nothing of its input for " +
                                                durationText(stallBound_)));
        }
        std::array<pollfd, 2> fds{{{wake_.get(), POLLIN, 0},
                                   {ours_.get(), static_cast<short>(state == Sent::full ? POLLOUT : 0), 0}}};
        // Nothing tells when ditto takes what it was told: it is looked at again once the bound passes.
        const int timeout =
            waiting == 0
                ? -1
                : static_cast<int>(std::max<std::int64_t>(
                      1,
                      std::chrono::ceil<std::chrono::milliseconds>(quietSince + stallBound_ - now).count()));
        if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) return;
        if (fds[0].revents != 0) {
            std::uint64_t events = 0;
            [[maybe_unused]] const auto n = ::read(wake_.get(), &events, sizeof events);
        }
        // ditto's input is closed: how it ended tells why.
        if ((fds[1].revents & (POLLHUP | POLLERR)) != 0) return;
    }
}

std::optional<Unpacker::Unpacked> StreamingUnpack::finish() {
    if (!runner_.joinable()) return std::nullopt;
    {
        std::lock_guard guard(lock_);
        if (stored_ > told_) lines_.stored(stored_);
        lines_.whole();
        toldWhole_ = true;
        sendLocked();
    }
    wake();
    const auto result = result_.get();
    if (const auto failed = failure()) throw *failed;
    if (result.exitCode == platform::tools::ExitStatus::cannotStream) return std::nullopt;
    return Unpacker::expanded(destination_, Unpacker::outputOf(ditto_, result));
}

}  // namespace porvalis
