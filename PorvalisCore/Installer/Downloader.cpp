#include "PorvalisCore/Installer/Downloader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "Platform/Http/HttpError.h"
#include "PorvalisCore/Catalog/MakerSite.h"
#include "PorvalisCore/Catalog/Net.h"
#include "PorvalisCore/Installer/CancellationError.h"

namespace porvalis::Downloader {
namespace fs = std::filesystem;

namespace {

// The body lands in a hidden file beside the destination, so the final move stays on one volume;
// the file is removed on every path but success.
class PartFile {
public:
    explicit PartFile(const fs::path& destination) {
        std::string pattern = (destination.parent_path() / ".download-XXXXXX").string();
        fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "cannot create " + pattern);
        path_ = pattern;
    }
    ~PartFile() {
        if (fd_ >= 0) ::close(fd_);
        std::error_code ignored;
        if (!kept_) fs::remove(path_, ignored);
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    void append(std::string_view piece) {
        while (!piece.empty()) {
            const ssize_t n = ::write(fd_, piece.data(), piece.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0)
                throw std::system_error(errno, std::generic_category(), "cannot write " + path_.string());
            piece.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    void moveTo(const fs::path& destination) {
        if (::close(fd_) != 0) {
            fd_ = -1;
            throw std::system_error(errno, std::generic_category(), "cannot write " + path_.string());
        }
        fd_ = -1;
        std::error_code ignored;
        fs::remove(destination, ignored);
        fs::rename(path_, destination);
        kept_ = true;
    }

private:
    fs::path path_;
    int fd_ = -1;
    bool kept_ = false;
};

}  // namespace

void Progress::written(std::int64_t total, std::int64_t expected) {
    if (expected <= 0) return;
    const double fraction = static_cast<double>(total) / static_cast<double>(expected);
    if (fraction - last_ < 0.01) return;
    last_ = fraction;
    report_(fraction);
}

InstallFailure failure(const std::exception& error) {
    const auto* transfer = dynamic_cast<const platform::HttpError*>(&error);
    if (!transfer) return InstallFailure::offline();
    switch (transfer->kind()) {
        case platform::HttpError::Kind::offline:
        case platform::HttpError::Kind::timedOut:
        case platform::HttpError::Kind::tls:
            return InstallFailure::offline();
        case platform::HttpError::Kind::tooLarge:
            return InstallFailure::checksum();
        default:
            return InstallFailure::server();
    }
}

void fetch(const platform::Url& source, const fs::path& destination, const Report& report,
           std::int64_t expectedBytes, std::stop_token stop) {
    if (!MakerSite::isHost(source)) throw InstallFailure::server();

    Progress progress(report);
    PartFile part(destination);
    platform::HttpSession::Request request;
    request.idleTimeout = std::chrono::seconds(30);
    request.redirect = [&](const platform::Url& target) { return progress.redirect(target); };
    request.progress = [&](std::int64_t received, std::int64_t expected) {
        progress.written(received, expected);
    };
    request.sink = [&](std::string_view piece) { part.append(piece); };
    if (expectedBytes > 0) request.maxBody = expectedBytes;
    request.stop = stop;

    try {
        Net::session().get(source, request);
    } catch (const std::exception& error) {
        const auto* transfer = dynamic_cast<const platform::HttpError*>(&error);
        if (stop.stop_requested() || (transfer && transfer->kind() == platform::HttpError::Kind::cancelled))
            throw CancellationError{};
        if (progress.refusedRedirect()) throw InstallFailure::server();
        throw failure(error);
    }
    part.moveTo(destination);
    report(1.0);
}

}  // namespace porvalis::Downloader
