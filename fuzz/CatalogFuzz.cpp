// The catalog decoder reads whatever the site serves: whatever the bytes, it must neither crash
// nor throw anything but its own failure, and every row it keeps must obey the decoder's rules.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "BuildSettings.h"
#include "PorvalisCore/Catalog/CatalogError.h"
#include "PorvalisCore/Catalog/PorvalisCatalog.h"

namespace {

using porvalis::PorvalisCatalog;

// Ends the process instead of throwing, so no catch block can swallow a broken rule and the fuzzer
// keeps the input.
void require(bool condition) {
    if (!condition) std::abort();
}

// Only lowercase hex passes: 64 digits for the 32 bytes of a SHA-256, so an uppercase digest
// counts as a broken rule.
bool isDigest(const std::string& text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

void checkReleases(const std::vector<PorvalisCatalog::Release>& releases) {
    require(releases.size() <= 10);
    for (std::size_t i = 0; i < releases.size(); ++i) {
        require(!releases[i].version.empty());
        require(!releases[i].notes.empty() && releases[i].notes.size() <= 4);
        // Newest first, with equal builds allowed: 12, 12, 9 passes, while 9, 12 aborts.
        if (i > 0) require(releases[i - 1].build >= releases[i].build);
    }
}

void checkRow(const PorvalisCatalog::Row& row) {
    require(row.id.starts_with(build::identifierPrefix));
    require(std::all_of(row.id.begin(), row.id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '-';
    }));
    // A kept row must have no `feed` set, and its build starts at 1, so 0 or a negative number
    // aborts.
    require(!row.name.empty() && row.build >= 1 && !row.feed && row.points.size() <= 4);
    require(PorvalisCatalog::siteURL(row.url).has_value());
    if (row.download) {
        // The upper bound of 2^62 is itself allowed, and stays well inside a signed 64-bit
        // integer.
        require(row.download->bytes >= 1 && row.download->bytes <= (std::int64_t{1} << 62));
        require(isDigest(row.download->sha256));
    }
    for (const auto& shot : row.screenshots) {
        require(!shot.name.empty());
        if (shot.darkSha256) require(isDigest(*shot.darkSha256));
        if (shot.w) require(*shot.w >= 1);
    }
    checkReleases(row.releases);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto decoded = PorvalisCatalog::decode(text);
        const auto* catalog = decoded.asCatalog();
        // Input can decode without yielding a catalog; there are no rows to check then.
        if (!catalog) return 0;
        for (const auto& row : catalog->apps) checkRow(row);
        if (catalog->hub) checkReleases(catalog->hub->releases);
        // With exceptions turned off, a summary that isn't JSON comes back as a discarded value.
        // The next line tests that before it looks up "apps", then wants one entry for each app in
        // the catalog.
        const auto summary = nlohmann::json::parse(PorvalisCatalog::appsSummary(*catalog), nullptr, false);
        require(!summary.is_discarded() && summary["apps"].size() == catalog->apps.size());
    } catch (const porvalis::CatalogError&) {
    }
    return 0;
}
