#pragma once
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string_view>

#include "Platform/Crypto/Sha256.h"
#include "Platform/Url/Url.h"
#include "PorvalisCore/Catalog/SiteRedirects.h"
#include "PorvalisCore/Installer/InstallFailure.h"
#include "PorvalisCore/Installer/ProgressSteps.h"

namespace porvalis {

// Downloads one app archive from the maker's site into a file, reporting progress and hashing the
// bytes as they are written. Only HTTPS on the maker's hosts, redirects only to them, only status
// 200; every failure is a cancellation or an InstallFailure, so that the interface can tell a
// missing connection from a refusal or a full disk.
namespace Downloader {

using Report = std::function<void(double fraction)>;

// The progress and redirect decisions of one download.
class Progress {
public:
    explicit Progress(Report report) : report_(std::move(report)) {}

    // Bytes written so far and the announced total (not above 0: none was announced). Reports
    // in ProgressSteps, so at most 101 times.
    void written(std::int64_t total, std::int64_t expected);
    // Follows a redirect only to the maker's hosts.
    bool redirect(const platform::Url& target) { return redirects_.redirect(target); }
    bool refusedRedirect() const { return redirects_.refused(); }

private:
    Report report_;
    SiteRedirects redirects_;
    ProgressSteps steps_;
};

using Sink = std::function<void(std::string_view piece)>;

// The request of `fetch` with the body handed to `sink` piece by piece: the same checks, progress
// (without the closing 1) and failures, including those that `sink` throws.
void transfer(const platform::Url& source, const Sink& sink, const Report& report, std::int64_t expectedBytes,
              std::stop_token stop = {});

// Told once `file` is made, before any of the body (0 bytes), then after each piece of the body stored
// in it that `bytes` of it are stored and no longer change, on the transfer's thread; it must return
// quickly.
using Stored = std::function<void(const std::filesystem::path& file, std::int64_t bytes)>;

// When it returns, `destination` holds the whole body, and the answer is the digest of exactly the
// bytes written there, so the file need not be read again to be checked. The body is stored in a
// file beside `destination` that then takes its name; `stored` follows it as it grows. `expectedBytes` is the
// catalog's size: a body longer than that is cut off at once (`checksum`), so a misbehaving server
// cannot fill the disk before the digest is checked. Throws InstallFailure (see `failure`) or
// CancellationError when `stop` is requested.
platform::Sha256::Digest fetch(const platform::Url& source, const std::filesystem::path& destination,
                               const Report& report, std::int64_t expectedBytes, std::stop_token stop = {},
                               const Stored& stored = {});

// For a file error (std::system_error) while the body is stored: `notEnoughSpace` for a full disk
// or quota, with the need of a download of `expectedBytes`, `notWritable` for any other. For a transfer
// error: `offline` for a missing or broken connection, `slow` for a server that sent nothing within the time
// limit, `checksum` for a body past the cap, `server` for the others. `offline` for anything else.
InstallFailure failure(const std::exception& error, std::int64_t expectedBytes);

}  // namespace Downloader
}  // namespace porvalis
