#pragma once
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "BuildSettings.h"
#include "PorvalisCore/Releases/ReleaseNotes.h"

// The maintainers' publishing tools: read the development folder (the apps' listings and release
// notes beside a copy of what the site publishes) and edit the published files. Nothing here
// touches the network, and nothing in the application calls it.
namespace porvalis::Listing {

// The hub's own bundle identifier; its listing feeds the catalog's hub entry.
inline constexpr std::string_view hubId = build::bundleIdentifier;
// Relative to the development root.
inline constexpr std::string_view catalogPath = "public/static/porvalis/porvalis-catalog.json";
inline constexpr std::string_view shotsPath = "public/static/porvalis/shots";
// The releases a row keeps when the catalog is decoded, and one more that the compiler writes so
// that the decoder can tell that older releases exist.
inline constexpr std::int64_t releasesShown = 10;
inline constexpr std::int64_t releasesWritten = 11;

// Why a listing could not be read. Read errors of notes files are not wrapped: they surface as
// the std::system_error they are.
class Problem : public std::exception {
public:
    struct Unreadable {
        std::filesystem::path listing;  // the listing.json
        friend bool operator==(const Unreadable&, const Unreadable&) = default;
    };
    struct BadNotes {
        std::filesystem::path notes;  // the notes file
        ReleaseNotes::Problem problem;
        friend bool operator==(const BadNotes&, const BadNotes&) = default;
    };

    static Problem unreadable(std::filesystem::path listing);
    static Problem badNotes(std::filesystem::path notes, ReleaseNotes::Problem problem);

    const std::variant<Unreadable, BadNotes>& value() const { return value_; }
    // "<path> is not a listing (needs id and reviewedFor)" or "<path>: tooManyParagraphs(5)".
    const char* what() const noexcept override { return text_.c_str(); }

    friend bool operator==(const Problem& a, const Problem& b) { return a.value_ == b.value_; }

private:
    explicit Problem(std::variant<Unreadable, BadNotes> value);
    std::variant<Unreadable, BadNotes> value_;
    std::string text_;
};

// One app's listing: Apps/<App>/listing with listing.json and notes/<version>.txt.
struct App {
    std::string id;
    std::filesystem::path folder;
    std::optional<std::string> line;
    std::optional<std::vector<std::string>> points;
    std::string reviewedFor;
    std::map<std::string, ReleaseNotes> notes;  // by display version

    // Throws Problem, or the std::system_error of a notes file that cannot be read as UTF-8.
    static App read(const std::filesystem::path& folder);

    friend bool operator==(const App&, const App&) = default;
};

// Every <entry>/listing and Porvalis/listing/orvey that holds a listing.json, in path order. A
// missing apps folder gives none; the first listing that fails to read fails the whole list.
std::vector<App> readAll(const std::filesystem::path& appsFolder);

// The update feed under the root, and the folder on the site's download path, of a row's
// download address on the maker's domain. A folder segment that is not a plain name of letters,
// digits, ".", "_" and "-" (or that is empty or starts with ".") gives none, so that no address
// can lead the compiler to write outside the app folders or over the hub's own feed.
std::optional<std::string> feedPath(const std::optional<std::string>& downloadURL);
std::optional<std::string> downloadFolder(const std::optional<std::string>& downloadURL);

// The newest published build of an app with a complete screenshot listing, converted to the
// catalog's screenshot objects.
struct ShotListing {
    std::int64_t build = 0;
    std::vector<nlohmann::json> shots;

    friend bool operator==(const ShotListing&, const ShotListing&) = default;
};

std::optional<ShotListing> publishedShots(const std::filesystem::path& root, std::string_view folder);
// One entry of a listing-shots.json as a catalog screenshot object; none when a required field is
// missing, a file is not a plain file name, or a digest is not 64 hexadecimal digits.
std::optional<nlohmann::json> shotEntry(const nlohmann::json& entry, std::string_view prefix);

// One release of an appcast feed.
struct FeedItem {
    std::string version;
    std::int64_t build = 0;
    std::string date;  // yyyy-MM-dd, UTC
    std::optional<std::vector<std::string>> description;

    friend bool operator==(const FeedItem&, const FeedItem&) = default;
};

// An "<item>" to the nearest "</item>", as its place in the feed text and a copy of its text.
struct ItemRange {
    std::size_t offset = 0;
    std::size_t length = 0;
    std::string text;

    friend bool operator==(const ItemRange&, const ItemRange&) = default;
};

// Feeds are handled as text, never parsed as XML, so that every byte the tools do not rewrite
// stays as it was.
std::vector<ItemRange> itemRanges(std::string_view feedText);
// The trimmed text between the first "<name>" and the next "</name>"; tags with attributes are
// not found.
std::optional<std::string> elementText(std::string_view name, std::string_view itemText);
// The UTC day of an RFC 822 date such as "Tue, 02 Dec 2025 23:30:00 -0500".
std::optional<std::string> feedDay(std::string_view pubDate);
// The readable items in feed order; an item without a version, a whole-number build or a
// readable date is skipped.
std::vector<FeedItem> feedItems(std::string_view feedText);
// The feed with the description of every item whose version has notes written anew after its
// title; everything else is left byte for byte.
std::string settingDescription(std::string_view feedText, const std::map<std::string, ReleaseNotes>& notes);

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
