#pragma once
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <stop_token>

#include "Platform/Url/Url.h"
#include "PorvalisCore/Catalog/SiteRedirects.h"
#include "PorvalisCore/Installer/InstallFailure.h"

namespace porvalis {

// Downloads one app archive from the maker's site into a file, reporting progress. Only HTTPS on
// the maker's hosts, redirects only to them, only status 200; every failure is a cancellation,
// `offline` or `server`, so that the interface can tell a missing connection from a refusal.
namespace Downloader {

using Report = std::function<void(double fraction)>;

// The progress and redirect decisions of one download.
class Progress {
public:
    explicit Progress(Report report) : report_(std::move(report)) {}

    // Bytes written so far and the announced total (not above 0: none was announced). Reports
    // in steps of at least one hundredth, so at most 101 times.
    void written(std::int64_t total, std::int64_t expected);
    // Follows a redirect only to the maker's hosts.
    bool redirect(const platform::Url& target) { return redirects_.redirect(target); }
    bool refusedRedirect() const { return redirects_.refused(); }

private:
    Report report_;
    SiteRedirects redirects_;
    double last_ = -1;
};

// When it returns, `destination` holds the whole body. `expectedBytes` is the catalog's size:
// a body longer than that is cut off at once (`checksum`), so a misbehaving server cannot fill
// the disk before the digest is checked. Throws InstallFailure (`server`, `offline`,
// `checksum`), CancellationError when `stop` is requested, or std::filesystem::filesystem_error
// when the file cannot be moved into place.
void fetch(const platform::Url& source, const std::filesystem::path& destination, const Report& report,
           std::int64_t expectedBytes, std::stop_token stop = {});

// `offline` for a missing or broken connection and errors that are not transfer errors,
// `server` for every other transfer error.
InstallFailure failure(const std::exception& error);

}  // namespace Downloader
}  // namespace porvalis
