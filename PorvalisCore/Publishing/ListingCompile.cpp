/*
 * Works out a new catalog and new feed texts in memory from the listings, the published feeds and
 * the published screenshots, and writes them in a separate step. compile parses the catalog,
 * passes each row that has a listing to refreshRow and the hub's listing to refreshHub, and both
 * add to one shared Result. Release lists are built from the feed text found on disk, not from the
 * rewritten text. A missing feed or picture set becomes a warning and leaves the old catalog
 * values standing. The comparison with the disk comes last and fills the list of changed paths,
 * from which write picks its files.
 */
#include "PorvalisCore/Publishing/ListingCompile.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <system_error>

#include "Platform/Files/AtomicWrite.h"
#include "PorvalisCore/Catalog/CatalogError.h"
#include "PorvalisCore/Publishing/ListingReads.h"
#include "PorvalisCore/Publishing/ListingShots.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace porvalis::Listing {
namespace {

constexpr std::string_view hubFeed = "public/static/porvalis/appcast.xml";
// Feeds under this prefix supply the releases of their rows but are never put into the result, so
// a compile run leaves their files alone.
constexpr std::string_view orveyFeeds = "public/static/orvey/";

using ListingReads::stringAt;

std::string label(const json& row) {
    if (const auto* name = stringAt(row, "name")) return *name;
    if (const auto* id = stringAt(row, "id")) return *id;
    return {};
}

// The part of the listing's path after the last "/Apps/", for use in messages:
// "/dev/Apps/Foo/listing" gives "Foo/listing". A path without that segment is returned whole.
std::string tail(const App& listing) {
    const auto folder = listing.folder.string();
    const auto at = folder.rfind("/Apps/");
    return at == std::string::npos ? folder : folder.substr(at + 6);
}

// Turns a failed read, or text that is not UTF-8, into an empty result, so that one bad feed costs
// a warning and not the whole run.
std::optional<std::string> feedText(const fs::path& root, std::string_view path) {
    try {
        return ListingReads::utf8Text(root / path);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

void warnMissingNotes(const std::string& who, const std::vector<FeedItem>& items, const App& listing,
                      std::vector<std::string>& warnings) {
    for (const auto& item : items) {
        if (listing.notes.contains(item.version)) continue;
        warnings.push_back(who + " " + item.version + " has no notes (Apps/" + tail(listing) + "/notes/" +
                           item.version + ".txt)");
    }
}

// Edits the row in place, in two independent halves: the pictures depend on the download folder,
// the releases on the feed, and either may be missing without stopping the other. A line or points
// absent from the listing leave the row's present values untouched.
void refreshRow(json& row, const App& listing, const fs::path& root, Result& result) {
    const auto name = label(row);
    if (listing.line) row["line"] = *listing.line;
    if (listing.points) row["points"] = *listing.points;

    std::optional<std::string> address;
    if (const auto download = row.find("download"); download != row.end() && download->is_object()) {
        if (const auto* url = stringAt(*download, "url")) address = *url;
    }

    if (const auto folder = downloadFolder(address)) {
        if (const auto shots = publishedShots(root, *folder)) {
            row["screenshots"] = shots->shots;
            row["shotsBuild"] = shots->build;
            const auto build = row.find("build");
            // A row without a whole-number build has nothing to compare with, so it gets the
            // pictures and no warning.
            if (build != row.end() && build->is_number_integer() &&
                build->get<std::int64_t>() != shots->build) {
                result.shotWarnings.push_back(name + ": its pictures are from build " +
                                              std::to_string(shots->build) + ", the row is build " +
                                              std::to_string(build->get<std::int64_t>()));
            }
        } else {
            result.shotWarnings.push_back(name + ": no published screenshots (public/static/porvalis/shots/" +
                                          *folder + "/<build>/listing-shots.json)");
        }
    }

    const auto feed = feedPath(address);
    // An address that maps to no feed ends the work quietly; the row keeps the releases it had.
    if (!feed) return;
    const auto text = feedText(root, *feed);
    if (!text) {
        // What was published stays published until the feed can be read again.
        result.warnings.push_back(name + ": no feed at " + *feed);
        return;
    }
    const auto items = feedItems(*text);
    warnMissingNotes(name, items, listing, result.warnings);
    if (const auto* version = stringAt(row, "version"); version && *version != listing.reviewedFor) {
        result.warnings.push_back(name + ": listing.json says reviewedFor " + listing.reviewedFor +
                                  ", the catalog's version is " + *version);
    }
    // The rewritten text goes only into the result. The release list below does not need it,
    // because it takes its notes from the listing and not from the feed's descriptions.
    if (!feed->starts_with(orveyFeeds)) result.feeds[*feed] = settingDescription(*text, listing.notes);
    const auto releases = releaseList(items, listing);
    // With no release to show the key is removed, not written as an empty array, which also clears
    // releases left by an earlier run.
    if (releases.empty()) {
        row.erase("releases");
    } else {
        row["releases"] = releases;
    }
}

void refreshHub(json& catalog, const App& hub, const fs::path& root, Result& result) {
    const auto text = feedText(root, hubFeed);
    if (!text) {
        result.warnings.push_back("Porvalis: no feed at " + std::string(hubFeed));
        return;
    }
    const auto items = feedItems(*text);
    warnMissingNotes("Porvalis", items, hub, result.warnings);
    result.feeds[std::string(hubFeed)] = settingDescription(*text, hub.notes);
    // Without a readable item there is no newest version to announce, so the existing hub entry
    // stays. The feed text recorded above is still part of the result.
    if (items.empty()) return;
    // The newest item is the one with the highest build, wherever it stands in the feed; of equal
    // builds the first in the feed wins.
    const auto newest = std::ranges::max_element(
        items, [](const FeedItem& a, const FeedItem& b) { return a.build < b.build; });
    if (hub.reviewedFor != newest->version) {
        result.warnings.push_back("Porvalis: listing.json says reviewedFor " + hub.reviewedFor +
                                  ", its feed's newest is " + newest->version);
    }
    // The whole entry is replaced, so a key that is not built here does not survive the run.
    catalog["hub"] = json{{"version", newest->version},
                          {"build", newest->build},
                          {"date", newest->date},
                          {"releases", releaseList(items, hub)}};
}

}  // namespace

std::vector<json> releaseList(const std::vector<FeedItem>& items, const App& listing) {
    auto ordered = items;
    // Sorts a copy, and stably, so that items with the same build keep their feed order and
    // repeated runs give the same catalog bytes.
    std::ranges::stable_sort(ordered, [](const FeedItem& a, const FeedItem& b) { return a.build > b.build; });
    std::vector<json> releases;
    for (const auto& item : ordered) {
        // The limit counts the releases kept, not the items looked at. With 13 items of which 2
        // have no notes, all 11 others are still written.
        if (static_cast<std::int64_t>(releases.size()) == releasesWritten) break;
        const auto notes = listing.notes.find(item.version);
        if (notes == listing.notes.end()) continue;
        releases.push_back(json{{"version", item.version},
                                {"build", item.build},
                                {"date", item.date},
                                {"notes", notes->second.paragraphs}});
    }
    return releases;
}

bool differsOnDisk(const fs::path& root, std::string_view path, std::string_view text) {
    const auto onDisk = feedText(root, path);
    return !onDisk || *onDisk != text;
}

Result compile(const fs::path& root, const std::vector<App>& listings) {
    // The raw bytes are kept for the comparison at the end, where a difference in layout alone
    // also counts as a change.
    const auto original = ListingReads::bytes(root / catalogPath);
    auto catalog = json::parse(original);
    if (!catalog.is_object()) throw CatalogError(CatalogError::Code::readCorrupt);
    const auto apps = catalog.find("apps");
    if (apps == catalog.end() || !apps->is_array() ||
        !std::ranges::all_of(*apps, [](const json& row) { return row.is_object(); })) {
        throw CatalogError(CatalogError::Code::readCorrupt);
    }

    std::map<std::string, const App*> byId;
    // The map points into the caller's vector, which must outlive it. When two listings share an
    // id the first one is used, since try_emplace leaves an existing entry alone.
    for (const auto& listing : listings) byId.try_emplace(listing.id, &listing);

    Result result;
    for (auto& row : *apps) {
        const auto* id = stringAt(row, "id");
        const auto found = byId.find(id ? *id : std::string());
        if (found == byId.end()) {
            // Only a row with a download is expected to have a listing; other rows without one are
            // passed over silently and stay as they are.
            if (row.contains("download")) {
                result.warnings.push_back(label(row) +
                                          ": no listing (Apps/<App>/listing/listing.json with id " +
                                          (id ? *id : std::string()) + ")");
            }
            continue;
        }
        refreshRow(row, *found->second, root, result);
    }

    if (const auto hub = byId.find(std::string(hubId)); hub != byId.end())
        refreshHub(catalog, *hub->second, root, result);

    result.catalog = ListingReads::catalogText(catalog);
    // The map iterates in path order, which gives the changed feeds their ascending order; the
    // catalog is then put in front of them.
    for (const auto& [path, text] : result.feeds) {
        if (differsOnDisk(root, path, text)) result.changed.push_back(path);
    }
    if (result.catalog != original) result.changed.insert(result.changed.begin(), std::string(catalogPath));
    return result;
}

void write(const Result& result, const fs::path& root) {
    bool catalogChanged = false;
    // The catalog stands first in the list but must be written last, so the loop only notes it and
    // the write follows after all feeds. A changed path with no text in the result is skipped.
    for (const auto& path : result.changed) {
        if (path == catalogPath) {
            catalogChanged = true;
        } else if (const auto feed = result.feeds.find(path); feed != result.feeds.end()) {
            platform::writeAtomically(root / path, feed->second);
        }
    }
    if (catalogChanged) platform::writeAtomically(root / catalogPath, result.catalog);
}

}  // namespace porvalis::Listing
