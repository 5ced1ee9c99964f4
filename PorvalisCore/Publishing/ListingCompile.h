#pragma once
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "PorvalisCore/Publishing/Listing.h"
#include "PorvalisCore/Publishing/ListingFeed.h"

// One compile run of the catalog and the feeds from the listings, and its writing.
namespace porvalis::Listing {

// One compile run: the new catalog, every feed text it produced, the paths whose content would
// change (the catalog first, then feeds in ascending order) and its findings.
struct Result {
    std::string catalog;
    std::map<std::string, std::string> feeds;  // by path relative to the root
    std::vector<std::string> changed;
    std::vector<std::string> warnings;
    std::vector<std::string> shotWarnings;

    friend bool operator==(const Result&, const Result&) = default;
};

// Refreshes every row that has a listing from its listing, feed and published screenshots, and
// the hub entry from the hub's feed; writes nothing. Fails only on the catalog itself: its read
// error (std::system_error), its parse error (nlohmann::json::parse_error), CatalogError
// readCorrupt for a shape other than an object with an "apps" array of objects, or the
// serialiser's error.
Result compile(const std::filesystem::path& root, const std::vector<App>& listings);
// Writes each changed file atomically, the feeds before the catalog, so that a failed feed
// never leaves the catalog announcing it; throws the first write error.
void write(const Result& result, const std::filesystem::path& root);
// The release objects of a feed's items that have notes, highest build first, at most
// releasesWritten of them.
std::vector<nlohmann::json> releaseList(const std::vector<FeedItem>& items, const App& listing);
// True when the file cannot be read as UTF-8 text or its text is not `text`.
bool differsOnDisk(const std::filesystem::path& root, std::string_view path, std::string_view text);

}  // namespace porvalis::Listing
