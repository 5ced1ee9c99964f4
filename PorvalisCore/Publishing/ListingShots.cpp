/*
 * Finds the newest published build whose screenshots can all be used and converts them to the form
 * the catalog holds. publishedShots collects the build numbers from the folder names and tries
 * them from the highest down, and shotEntry checks and converts one picture pair at a time. A
 * build counts only as a whole: one unusable entry sends the search on to the next lower build.
 * Nothing here reports why a build was passed over; the caller sees only the result or none.
 */
#include "PorvalisCore/Publishing/ListingShots.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <system_error>

#include "KestrinKit/Config/MakerSite.h"
#include "Platform/Url/Url.h"
#include "PorvalisCore/Publishing/Listing.h"
#include "PorvalisCore/Publishing/ListingReads.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace porvalis::Listing {
namespace {

using ListingReads::stringAt;

const json* objectAt(const json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_object() ? &*found : nullptr;
}

// The address is the prefix and this name, so a name must stay one segment of it.
bool isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

// The screenshot cache compares lower-case digests; an absent digest is written as "".
std::optional<json> digest(const json& variant) {
    const auto found = variant.find("sha256");
    if (found == variant.end()) return json("");
    const std::string* text = found->get_ptr<const std::string*>();
    if (!text || text->size() != 64) return std::nullopt;
    std::string lower;
    for (const char c : *text) {
        const char l = (c >= 'A' && c <= 'F') ? static_cast<char>(c - 'A' + 'a') : c;
        if (!((l >= '0' && l <= '9') || (l >= 'a' && l <= 'f'))) return std::nullopt;
        lower += l;
    }
    return json(lower);
}

// The member is copied as it is, whatever its type; the fallback serves only when the key is
// absent.
json valueOr(const json& object, const char* key, json fallback) {
    const auto found = object.find(key);
    return found != object.end() ? *found : fallback;
}

}  // namespace

// Both the dark and the light picture are required, while a missing caption becomes an empty one.
// Width and height are taken from the dark picture alone and stand for the pair.
std::optional<json> shotEntry(const json& entry, std::string_view prefix) {
    if (!entry.is_object()) return std::nullopt;
    const std::string* name = stringAt(entry, "name");
    const json* dark = objectAt(entry, "dark");
    const json* light = objectAt(entry, "light");
    if (!name || !dark || !light) return std::nullopt;
    const std::string* darkFile = stringAt(*dark, "file");
    const std::string* lightFile = stringAt(*light, "file");
    if (!darkFile || !lightFile || !isPlainFileName(*darkFile) || !isPlainFileName(*lightFile)) {
        return std::nullopt;
    }
    const auto darkDigest = digest(*dark);
    const auto lightDigest = digest(*light);
    const auto base = platform::Url::parse(prefix);
    if (!darkDigest || !lightDigest || !base) return std::nullopt;

    const std::string* caption = stringAt(entry, "caption");
    return json{
        {"name", *name},
        {"caption", caption ? *caption : std::string()},
        {"dark", base->appendingPathComponent(*darkFile).absoluteString()},
        {"light", base->appendingPathComponent(*lightFile).absoluteString()},
        {"darkSha256", *darkDigest},
        {"lightSha256", *lightDigest},
        {"w", valueOr(*dark, "w", 0)},
        {"h", valueOr(*dark, "h", 0)},
    };
}

std::optional<ShotListing> publishedShots(const fs::path& root, std::string_view folder) {
    const auto shots = root / shotsPath / folder;
    std::vector<std::int64_t> builds;
    std::error_code error;
    // The error code keeps a missing or unreadable folder from throwing: the loop ends, and with
    // no builds collected the result is none.
    for (fs::directory_iterator it(shots, error), end; !error && it != end; it.increment(error)) {
        if (const auto build = ListingReads::wholeNumber(it->path().filename().string())) {
            builds.push_back(*build);
        }
    }
    std::sort(builds.begin(), builds.end(), std::greater<>());
    // Folders "7" and "007" both give build 7. Sorting has put equal numbers side by side, as
    // unique requires, so each build is tried once.
    builds.erase(std::unique(builds.begin(), builds.end()), builds.end());

    for (const auto build : builds) {
        // A folder "007" is build 7 and is looked for as "7": the listing and the addresses
        // agree on one spelling.
        const auto number = std::to_string(build);
        const auto listing = ListingReads::object(shots / number / "listing-shots.json");
        if (!listing) continue;
        const auto found = listing->find("shots");
        // An empty list counts as unusable too, so an older build with pictures is preferred to a
        // newer one without.
        if (found == listing->end() || !found->is_array() || found->empty()) continue;
        if (!std::all_of(found->begin(), found->end(), [](const json& e) { return e.is_object(); })) continue;

        const auto prefix = kestrin::MakerSite::screenshotFolder(folder, number);
        ShotListing result{build, {}};
        for (const auto& entry : *found) {
            auto converted = shotEntry(entry, prefix);
            if (!converted) break;
            result.shots.push_back(std::move(*converted));
        }
        // The loop above stops at the first entry it cannot convert, which leaves fewer shots than
        // entries. If the third of five fails, two are compared with five and the next lower build
        // is tried.
        if (result.shots.size() == found->size()) return result;
    }
    return std::nullopt;
}

}  // namespace porvalis::Listing
