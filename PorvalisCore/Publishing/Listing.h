#pragma once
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
// touches the network, and nothing in the application calls it. This file reads the listings;
// ListingFeed.h, ListingShots.h and ListingCompile.h hold the feeds, the screenshots and the
// compile run.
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

}  // namespace porvalis::Listing
