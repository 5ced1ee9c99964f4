/*
 * Loads app listings from disk and works out feed and download folders from a download URL.
 * readAll() gathers the folders that hold a listing and passes each to App::read(), whose first
 * Problem ends the whole load. feedPath() and downloadFolder() split the URL with the same helper
 * but accept different first segments, and both give none for a URL that does not fit.
 */
#include "PorvalisCore/Publishing/Listing.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <system_error>

#include "KestrinKit/Config/MakerSite.h"
#include "Platform/Url/Url.h"
#include "PorvalisCore/Publishing/ListingReads.h"

namespace fs = std::filesystem;

namespace porvalis::Listing {
namespace {

using ListingReads::stringAt;

std::string describe(const std::variant<Problem::Unreadable, Problem::BadNotes>& value) {
    if (const auto* unreadable = std::get_if<Problem::Unreadable>(&value)) {
        return unreadable->listing.string() + " is not a listing (needs id and reviewedFor)";
    }
    // With only two alternatives the second is certain here; a third would make std::get throw
    // until it has its own branch.
    const auto& bad = std::get<Problem::BadNotes>(value);
    return bad.notes.string() + ": " + bad.problem.what();
}

// All or nothing: one element that is not a string discards the whole list. An empty array gives
// an empty list, which differs from none.
std::optional<std::vector<std::string>> strings(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_array()) return std::nullopt;
    std::vector<std::string> result;
    for (const auto& element : *found) {
        if (!element.is_string()) return std::nullopt;
        result.push_back(element.get<std::string>());
    }
    return result;
}

// A folder that is missing or cannot be opened gives no entries, so an app without a notes folder
// still loads. Directory order is unspecified, which is why callers sort.
std::vector<fs::path> entries(const fs::path& folder) {
    std::vector<fs::path> result;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        result.push_back(it->path());
    }
    return result;
}

// A dangling link counts as present, so that listing reaches App::read() and is not silently
// passed over.
bool holds(const fs::path& folder, const char* name) {
    std::error_code error;
    return fs::exists(fs::symlink_status(folder / name, error));
}

// The first two segments of a download path on the maker's domain, the path being exactly three.
std::optional<std::pair<std::string, std::string>> downloadSegments(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const auto url = platform::Url::parse(*text);
    auto segments = url ? kestrin::MakerSite::downloadPath(*url) : std::nullopt;
    // A path of "/dl/tool/tool-1.2.zip" gives "dl" and "tool"; one segment more or fewer gives
    // none.
    if (!segments || segments->size() != 3) return std::nullopt;
    return std::pair{std::move((*segments)[0]), std::move((*segments)[1])};
}

// The folder becomes a path under public/: only a plain name may, and the path segments are still
// percent-encoded here, so "%2e%2e" or "%2f" fail on their "%".
bool isPlainFolder(std::string_view segment) {
    // Refusing a leading dot rules out "." and "..", which would name another folder than a child
    // of the parent path.
    if (segment.empty() || segment.front() == '.') return false;
    return std::all_of(segment.begin(), segment.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '_' || c == '-';
    });
}

}  // namespace

Problem::Problem(std::variant<Unreadable, BadNotes> value)
    : value_(std::move(value)), text_(describe(value_)) {}

Problem Problem::unreadable(fs::path listing) {
    return Problem(Unreadable{std::move(listing)});
}

Problem Problem::badNotes(fs::path notes, ReleaseNotes::Problem problem) {
    return Problem(BadNotes{std::move(notes), std::move(problem)});
}

App App::read(const fs::path& folder) {
    const auto listingFile = folder / "listing.json";
    const auto json = ListingReads::object(listingFile);
    const std::string* id = json ? stringAt(*json, "id") : nullptr;
    const std::string* reviewedFor = json ? stringAt(*json, "reviewedFor") : nullptr;
    // Only these two keys are required; "line" and "points" may be missing or of the wrong type
    // without an error.
    if (!id || !reviewedFor) throw Problem::unreadable(listingFile);

    App app;
    app.id = *id;
    app.folder = folder;
    if (const std::string* line = stringAt(*json, "line")) app.line = *line;
    app.points = strings(*json, "points");
    app.reviewedFor = *reviewedFor;

    // Sorted, so that of several bad files the same one is reported every run.
    auto notesFiles = entries(folder / "notes");
    std::sort(notesFiles.begin(), notesFiles.end());
    for (const auto& file : notesFiles) {
        if (file.extension() != ".txt") continue;
        const auto text = ListingReads::utf8Text(file);
        try {
            // Filed under the name without its last extension: "1.4.txt" is stored as "1.4".
            app.notes.insert_or_assign(file.stem().string(), ReleaseNotes::fromText(text));
        } catch (const ReleaseNotes::Problem& problem) {
            throw Problem::badNotes(file, problem);
        }
    }
    return app;
}

std::vector<App> readAll(const fs::path& appsFolder) {
    std::vector<fs::path> candidates;
    for (const auto& entry : entries(appsFolder)) candidates.push_back(entry / "listing");
    // This listing lies one level deeper than the pattern above reaches, so it is added by hand.
    candidates.push_back(appsFolder / "Porvalis" / "listing" / "orvey");
    // Must come before the reading below, since App::read() throws for a folder without a usable
    // listing.json.
    std::erase_if(candidates, [](const fs::path& folder) { return !holds(folder, "listing.json"); });
    // Compares whole path strings, whereas path's own operator< goes component by component.
    // "a-b/listing" comes before "a/listing" here because "-" sorts before "/"; by component "a"
    // would come first.
    std::sort(candidates.begin(), candidates.end(),
              [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });

    std::vector<App> apps;
    for (const auto& folder : candidates) apps.push_back(App::read(folder));
    return apps;
}

std::optional<std::string> feedPath(const std::optional<std::string>& downloadURL) {
    const auto segments = downloadSegments(downloadURL);
    if (!segments) return std::nullopt;
    const auto& [first, second] = *segments;
    // Must precede the general rule, which would add a second "porvalis" folder to the path. For
    // another name, "dl" and "tool" give "public/static/porvalis/tool/appcast.xml".
    if (first == "dl" && second == "porvalis") return "public/static/porvalis/appcast.xml";
    if (first == "dl" && isPlainFolder(second)) return "public/static/porvalis/" + second + "/appcast.xml";
    if (first == "static" && second == "orvey") return "public/static/orvey/appcast.xml";
    return std::nullopt;
}

// Has no special cases: "dl" with "porvalis" gives "porvalis", and a path under "static" gives
// none even where feedPath() finds a feed.
std::optional<std::string> downloadFolder(const std::optional<std::string>& downloadURL) {
    const auto segments = downloadSegments(downloadURL);
    if (!segments || segments->first != "dl" || !isPlainFolder(segments->second)) return std::nullopt;
    return segments->second;
}

}  // namespace porvalis::Listing
