#include "PorvalisCore/Installer/Downloader.h"

#include <fcntl.h>
#include <cstdlib>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "KestrinKit/Config/MakerSite.h"
#include "Platform/Files/FileDescriptor.h"
#include "Platform/Files/Volume.h"
#include "Platform/Http/HttpError.h"
#include "PorvalisCore/Catalog/Net.h"
#include "PorvalisCore/Unpack/CancellationError.h"

namespace porvalis::Downloader {
namespace fs = std::filesystem;

namespace {

// Hashes, on a thread of its own, the bytes it is given, a block at a time: the transfer's thread
// then only receives and writes, and the digest costs the download almost no time.
class BlockHasher {
public:
    BlockHasher() = default;
    ~BlockHasher() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
    }
    BlockHasher(const BlockHasher&) = delete;
    BlockHasher& operator=(const BlockHasher&) = delete;

    void add(std::string_view bytes) {
        filling_.append(bytes);
        if (filling_.size() >= blockSize) hand();
    }

    // The last piece is hashed here, once the block before it is: handed to the hashing thread, it
    // would only be waited for.
    platform::Sha256::Digest finish() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !busy_; });
        sha_.update(filling_);
        filling_.clear();
        return sha_.finish();
    }

private:
    static constexpr std::size_t blockSize = 1 << 20;

    // Waits until the previous block is hashed, then hands over the one being filled.
    void hand() {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return !busy_; });
            std::swap(filling_, handed_);
            busy_ = true;
        }
        changed_.notify_all();
        filling_.clear();
    }

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return busy_ || done_; });
            if (!busy_) return;
            lock.unlock();
            sha_.update(handed_);
            lock.lock();
            busy_ = false;
            changed_.notify_all();
        }
    }

    platform::Sha256 sha_;
    std::string filling_;
    std::string handed_;  // read by the hashing thread while busy_
    std::mutex mutex_;
    std::condition_variable changed_;
    bool busy_ = false;
    bool done_ = false;
    std::jthread thread_{[this] { run(); }};  // last: started after, and joined before, the rest
};

// The body lands in a hidden file beside the destination, so the final move stays on one volume;
// the file is removed on every path but success. What is written is hashed on the way.
class PartFile {
public:
    explicit PartFile(const fs::path& destination) {
        std::string pattern = (destination.parent_path() / ".download-XXXXXX").string();
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot create " + pattern);
        file_ = platform::FileDescriptor(fd, pattern);
    }
    ~PartFile() {
        file_.reset();
        std::error_code ignored;
        if (!kept_) fs::remove(file_.path(), ignored);
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    void append(std::string_view piece, const Stored& stored) {
        file_.writeAll(piece);
        digest_.add(piece);
        size_ += static_cast<std::int64_t>(piece.size());
        if (stored) stored(file_.path(), size_);
    }

    const fs::path& path() const { return file_.path(); }

    platform::Sha256::Digest moveTo(const fs::path& destination) {
        file_.close();
        std::error_code ignored;
        fs::remove(destination, ignored);
        fs::rename(file_.path(), destination);
        kept_ = true;
        return digest_.finish();
    }

private:
    platform::FileDescriptor file_;
    std::int64_t size_ = 0;
    bool kept_ = false;
    BlockHasher digest_;
};

}  // namespace

void Progress::written(std::int64_t total, std::int64_t expected) {
    if (expected <= 0) return;
    if (const auto step = steps_.step(static_cast<double>(total) / static_cast<double>(expected)))
        report_(*step);
}

InstallFailure failure(const std::exception& error, std::int64_t expectedBytes) {
    if (const auto* file = dynamic_cast<const std::system_error*>(&error)) {
        if (platform::Volume::isOutOfSpace(file->code()))
            return InstallFailure::notEnoughSpaceFor(expectedBytes);
        // The download could not be stored: nothing of the copy was checked, so it never reads as one
        // that could not be verified.
        return InstallFailure::notWritable();
    }
    const auto* transfer = dynamic_cast<const platform::HttpError*>(&error);
    if (!transfer) return InstallFailure::offline();
    switch (transfer->kind()) {
        case platform::HttpError::Kind::offline:
        case platform::HttpError::Kind::tls:
            return InstallFailure::offline();
        case platform::HttpError::Kind::timedOut:
            return InstallFailure::slow();
        case platform::HttpError::Kind::tooLarge:
            return InstallFailure::checksum();
        default:
            return InstallFailure::server();
    }
}

void transfer(const platform::Url& source, const Sink& sink, const Report& report, std::int64_t expectedBytes,
              std::stop_token stop) {
    if (!kestrin::MakerSite::isHost(source)) throw InstallFailure::server();

    Progress progress(report);
    platform::HttpSession::Request request;
    request.idleTimeout = std::chrono::seconds(30);
    request.redirect = [&](const platform::Url& target) { return progress.redirect(target); };
    request.progress = [&](std::int64_t received, std::int64_t expected) {
        progress.written(received, expected);
    };
    request.sink = sink;
    if (expectedBytes > 0) request.maxBody = expectedBytes;
    request.stop = stop;

    try {
        Net::session().get(source, request);
    } catch (const std::exception& error) {
        const auto* transfer = dynamic_cast<const platform::HttpError*>(&error);
        if (stop.stop_requested() || (transfer && transfer->kind() == platform::HttpError::Kind::cancelled))
            throw CancellationError{};
        if (progress.refusedRedirect()) throw InstallFailure::server();
        throw failure(error, expectedBytes);
    }
}

platform::Sha256::Digest fetch(const platform::Url& source, const fs::path& destination, const Report& report,
                               std::int64_t expectedBytes, std::stop_token stop, const Stored& stored) {
    platform::Sha256::Digest digest;
    try {
        PartFile part(destination);
        // Told before the first byte too, so that what follows the file is ready when the body comes.
        if (stored) stored(part.path(), 0);
        transfer(
            source, [&](std::string_view piece) { part.append(piece, stored); }, report, expectedBytes, stop);
        digest = part.moveTo(destination);
    } catch (const std::system_error& error) {
        // Making, closing or moving the part file; errors while writing it come through `transfer`.
        throw failure(error, expectedBytes);
    }
    report(1.0);
    return digest;
}

}  // namespace porvalis::Downloader
