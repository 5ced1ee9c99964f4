#include "PorvalisCore/Catalog/PorvalisCatalog.h"

#include <unicode/uchar.h>
#include <unicode/uset.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "BuildSettings.h"
#include "KestrinKit/Config/MakerSite.h"
#include "Platform/Files/ReadFile.h"
#include "Platform/Text/Characters.h"
#include "Platform/Text/JsonInteger.h"
#include "Platform/Text/WhiteSpace.h"
#include "PorvalisCore/Catalog/CatalogError.h"
#include "PorvalisCore/CoreBundle.h"

namespace porvalis {

using nlohmann::json;
using platform::Url;

namespace {

constexpr std::string_view idPrefix = build::identifierPrefix;
constexpr std::size_t maxPoints = 4;
constexpr std::size_t maxReleases = 10;
constexpr std::size_t maxNotes = 4;
constexpr std::int64_t maxNotesLength = 600;
constexpr auto maxDownloadBytes = static_cast<double>(PorvalisCatalog::Download::maxBytes);

// Catalog texts are shown and logged as they come, so the bidirectional controls are dropped
// (U+202E makes "atleB" read "Belta") and each text is cut at a length no real one nears, so that
// none lays out a page or fills a log of its own: names, accents and versions at 100 characters,
// other texts at 500. Release notes are capped by their own total instead.
constexpr std::int64_t maxNameLength = 100;
constexpr std::int64_t maxTextLength = 500;

// The bytes that begin a bidirectional control in UTF-8, read from ICU once. A code point is only
// decoded where one of them stands: those bytes are never trail bytes, so the decoder would start a
// code point at each of them too, and no other code point can be a control.
const std::string& bidiControlLeadBytes() {
    static const std::string leads = [] {
        std::string found;
        UErrorCode status = U_ZERO_ERROR;
        const USet* controls = u_getBinaryPropertySet(UCHAR_BIDI_CONTROL, &status);
        if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
        for (int32_t item = 0; item < uset_getRangeCount(controls); ++item) {
            UChar32 start = 0;
            UChar32 end = 0;
            uset_getItem(controls, item, &start, &end, nullptr, 0, &status);
            for (UChar32 c = start; c <= end; ++c) {
                std::uint8_t encoded[U8_MAX_LENGTH] = {};
                int32_t length = 0;
                U8_APPEND_UNSAFE(encoded, length, c);
                const auto lead = static_cast<char>(encoded[0]);
                if (found.find(lead) == std::string::npos) found += lead;
            }
        }
        return found;
    }();
    return leads;
}

// Where the first byte that may begin a control stands from `from` on; the text's size if none.
// Each search stops where an earlier one found its byte, so a text is read about once per byte
// searched for.
std::size_t nextBidiLead(std::string_view text, std::size_t from) {
    std::size_t next = text.size();
    for (const char lead : bidiControlLeadBytes()) {
        const std::size_t found = text.substr(0, next).find(lead, from);
        if (found != std::string_view::npos) next = found;
    }
    return next;
}

// One pass that copies nothing until a control turns up: most catalog texts hold none.
std::string withoutBidiControls(std::string_view text) {
    std::string kept;
    std::size_t pending = 0;  // where the bytes not yet copied into `kept` begin
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    auto at = static_cast<int32_t>(nextBidiLead(text, 0));
    while (at < length) {
        const int32_t start = at;
        UChar32 c;
        U8_NEXT(bytes, at, length, c);
        if (c >= 0 && u_hasBinaryProperty(c, UCHAR_BIDI_CONTROL)) {
            kept.append(text.substr(pending, static_cast<std::size_t>(start) - pending));
            pending = static_cast<std::size_t>(at);
        }
        at = static_cast<int32_t>(nextBidiLead(text, static_cast<std::size_t>(at)));
    }
    if (pending == 0) return std::string(text);
    kept.append(text.substr(pending));
    return kept;
}

std::string shownText(std::string_view text, std::int64_t maxLength) {
    auto shown = withoutBidiControls(text);
    shown.resize(platform::Characters::prefix(shown, maxLength).size());
    return shown;
}

const json* member(const json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

const std::string* stringAt(const json& object, const char* key) {
    const json* value = member(object, key);
    return value && value->is_string() ? value->get_ptr<const std::string*>() : nullptr;
}

std::optional<std::int64_t> integerAt(const json& object, const char* key) {
    const json* value = member(object, key);
    return value ? platform::JsonInteger::wholeValue(*value) : std::nullopt;
}

bool booleanAt(const json& object, const char* key, bool fallback) {
    const json* value = member(object, key);
    return value && value->is_boolean() ? value->get<bool>() : fallback;
}

// Empty when the key is absent or holds no string.
std::string stringOr(const json& object, const char* key) {
    const std::string* value = stringAt(object, key);
    return value ? *value : std::string();
}

// The shown text of a string member; empty when the key is absent or holds no string.
std::string shownTextAt(const json& object, const char* key, std::int64_t maxLength) {
    const std::string* text = stringAt(object, key);
    return text ? shownText(*text, maxLength) : std::string();
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Lower-cased, exactly 64 hex digits.
std::optional<std::string> digest(const std::string& text) {
    if (text.size() != 64) return std::nullopt;
    std::string lower(64, '0');
    for (std::size_t i = 0; i < 64; ++i) {
        const char c = asciiLower(text[i]);
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
        lower[i] = c;
    }
    return lower;
}

// An absent key is accepted with no URL; a present one must be a string holding a site URL.
struct OptionalURL {
    bool valid;
    std::optional<Url> url;
};

OptionalURL optionalSiteURL(const json& object, const char* key) {
    const json* value = member(object, key);
    if (!value) return {true, std::nullopt};
    if (!value->is_string()) return {false, std::nullopt};
    auto url = kestrin::MakerSite::catalogURL(value->get_ref<const std::string&>());
    return {url.has_value(), std::move(url)};
}

bool isDigit(UChar32 c) {
    return c < 0x80 ? (c >= '0' && c <= '9') : u_charType(c) == U_DECIMAL_DIGIT_NUMBER;
}

// The whole text matches ^\d{4}-\d{2}-\d{2}$ with \d as any decimal digit, as the regex engine has it.
bool isReleaseDate(const std::string& text) {
    constexpr std::string_view shape = "dddd-dd-dd";
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t at = 0;
    for (const char expected : shape) {
        if (at >= length) return false;
        UChar32 c;
        U8_NEXT(bytes, at, length, c);
        if (expected == 'd' ? !isDigit(c) : c != '-') return false;
    }
    return at == length;
}

std::optional<PorvalisCatalog::Download> readDownload(const json& value) {
    if (!value.is_object()) return std::nullopt;
    auto url = optionalSiteURL(value, "url");
    if (!url.valid || !url.url) return std::nullopt;
    const std::string* kindText = stringAt(value, "kind");
    const auto kind = kindText ? PorvalisCatalog::Download::kindFromRaw(*kindText) : std::nullopt;
    if (!kind) return std::nullopt;
    const json* bytes = member(value, "bytes");
    if (!bytes || !bytes->is_number()) return std::nullopt;
    std::int64_t size = 0;
    if (bytes->is_number_float()) {
        const double number = std::trunc(bytes->get<double>());
        if (!(number >= 1.0 && number <= maxDownloadBytes)) return std::nullopt;
        size = static_cast<std::int64_t>(number);
    } else if (bytes->is_number_unsigned()) {
        const auto number = bytes->get<std::uint64_t>();
        if (number < 1 || number > static_cast<std::uint64_t>(maxDownloadBytes)) return std::nullopt;
        size = static_cast<std::int64_t>(number);
    } else {
        size = bytes->get<std::int64_t>();
        if (size < 1 || size > static_cast<std::int64_t>(maxDownloadBytes)) return std::nullopt;
    }
    const std::string* sha = stringAt(value, "sha256");
    auto hex = sha ? digest(*sha) : std::nullopt;
    if (!hex) return std::nullopt;
    return PorvalisCatalog::Download{std::move(*url.url), *kind, size, std::move(*hex)};
}

std::optional<PorvalisCatalog::Shot> readShot(const json& value) {
    if (!value.is_object()) return std::nullopt;
    const std::string* name = stringAt(value, "name");
    if (!name || name->empty()) return std::nullopt;
    auto dark = optionalSiteURL(value, "dark");
    auto light = optionalSiteURL(value, "light");
    if (!dark.valid || !light.valid) return std::nullopt;
    auto shotDigest = [&](const char* key) -> std::optional<std::string> {
        const std::string* text = stringAt(value, key);
        return text ? digest(*text) : std::nullopt;
    };
    auto dimension = [&](const char* key) -> std::optional<std::int64_t> {
        const auto number = integerAt(value, key);
        return number && *number >= 1 ? number : std::nullopt;
    };
    return PorvalisCatalog::Shot{*name,
                                 shownTextAt(value, "caption", maxTextLength),
                                 std::move(dark.url),
                                 std::move(light.url),
                                 shotDigest("darkSha256"),
                                 shotDigest("lightSha256"),
                                 dimension("w"),
                                 dimension("h")};
}

// The shown text of "minimumOS" when it is a string, else the default system version.
std::string readMinimumOS(const json& object) {
    const std::string* text = stringAt(object, "minimumOS");
    return text ? shownText(*text, maxNameLength) : std::string("26.0");
}

std::vector<std::string> readPoints(const json& object) {
    const json* value = member(object, "points");
    if (!value || !value->is_array()) return {};
    std::vector<std::string> points;
    for (const auto& element : *value) {
        if (!element.is_string()) return {};
        if (points.size() < maxPoints)
            points.push_back(shownText(element.get_ref<const std::string&>(), maxTextLength));
    }
    return points;
}

}  // namespace

std::optional<PorvalisCatalog::Download::Kind> PorvalisCatalog::Download::kindFromRaw(std::string_view raw) {
    if (raw == "dmg") return Kind::dmg;
    if (raw == "zip") return Kind::zip;
    return std::nullopt;
}

std::string_view PorvalisCatalog::Download::raw(Kind kind) {
    return kind == Kind::dmg ? "dmg" : "zip";
}

std::optional<Url> PorvalisCatalog::siteURL(const std::optional<Url>& url) {
    // The normalised text writes no default port, as the parsed URL reports none.
    return url ? kestrin::MakerSite::catalogURL(url->absoluteString()) : std::nullopt;
}

std::optional<PorvalisCatalog::Release> PorvalisCatalog::Release::decode(const json& element) {
    if (!element.is_object()) return std::nullopt;
    auto version = shownTextAt(element, "version", maxNameLength);
    if (version.empty()) return std::nullopt;
    const auto build = integerAt(element, "build");
    if (!build) return std::nullopt;
    const std::string* date = stringAt(element, "date");
    if (!date || !isReleaseDate(*date)) return std::nullopt;

    std::vector<std::string> notes;
    if (const json* list = member(element, "notes"); list && list->is_array()) {
        // No character takes less than a byte, so the notes are counted in characters only once
        // their bytes pass the cap; most notes never are.
        std::size_t bytes = 0;
        std::optional<std::int64_t> total;
        notes.reserve(std::min(list->size(), maxNotes));
        for (const auto& item : *list) {
            if (!item.is_string()) continue;
            auto note = withoutBidiControls(item.get_ref<const std::string&>());
            // Trimmed in place: the note is kept as it is, without a copy.
            const auto trimmed = platform::WhiteSpace::trimSpacesAndNewlines(note);
            const auto start = static_cast<std::size_t>(trimmed.data() - note.data());
            note.resize(start + trimmed.size());
            note.erase(0, start);
            if (note.empty()) continue;
            if (notes.size() == maxNotes) break;
            bytes += note.size();
            if (bytes > static_cast<std::size_t>(maxNotesLength)) {
                if (!total) {
                    total = 0;
                    for (const auto& earlier : notes) *total += platform::Characters::count(earlier);
                }
                *total += platform::Characters::count(note);
                if (*total > maxNotesLength) break;
            }
            notes.push_back(std::move(note));
        }
    }
    if (notes.empty()) return std::nullopt;
    return Release{std::move(version), *build, *date, std::move(notes)};
}

std::vector<PorvalisCatalog::Release> PorvalisCatalog::releases(const json* value) {
    std::vector<Release> valid;
    if (!value || !value->is_array()) return valid;
    for (const auto& element : *value) {
        if (auto release = Release::decode(element)) valid.push_back(std::move(*release));
    }
    std::stable_sort(valid.begin(), valid.end(),
                     [](const Release& a, const Release& b) { return a.build > b.build; });
    return valid;
}

std::vector<PorvalisCatalog::Release> PorvalisCatalog::cappedReleases(const json* value) {
    auto all = releases(value);
    if (all.size() > maxReleases) all.resize(maxReleases);
    return all;
}

std::optional<PorvalisCatalog::Row> PorvalisCatalog::Row::decode(const json& object) {
    if (!object.is_object()) return std::nullopt;
    // The identifier later names files, notification requests and a code requirement, so beyond
    // the maker's prefix it may hold reverse-DNS characters only.
    const std::string* id = stringAt(object, "id");
    if (!id || !id->starts_with(idPrefix) || !std::all_of(id->begin(), id->end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                   c == '-';
        }))
        return std::nullopt;
    auto name = shownTextAt(object, "name", maxNameLength);
    if (name.empty()) return std::nullopt;
    const auto build = integerAt(object, "build");
    if (!build || *build < 1) return std::nullopt;
    const std::string* urlText = stringAt(object, "url");
    auto url = urlText ? kestrin::MakerSite::catalogURL(*urlText) : std::nullopt;
    if (!url) return std::nullopt;

    auto icon = optionalSiteURL(object, "icon");
    if (!icon.valid) return std::nullopt;
    if (member(object, "feed")) return std::nullopt;

    std::optional<Download> download;
    if (const json* value = member(object, "download")) {
        download = readDownload(*value);
        if (!download) return std::nullopt;
    }

    std::vector<Shot> screenshots;
    if (const json* list = member(object, "screenshots"); list && list->is_array()) {
        screenshots.reserve(list->size());
        for (const auto& element : *list) {
            auto shot = readShot(element);
            if (!shot) return std::nullopt;
            screenshots.push_back(std::move(*shot));
        }
    }

    const json* releaseList = member(object, "releases");
    auto all = PorvalisCatalog::releases(releaseList);
    const bool older = all.size() > maxReleases;
    if (older) all.resize(maxReleases);

    return Row{*id,
               std::move(name),
               shownTextAt(object, "line", maxTextLength),
               shownTextAt(object, "accent", maxNameLength),
               std::move(*url),
               booleanAt(object, "menuBar", false),
               shownTextAt(object, "version", maxNameLength),
               *build,
               readMinimumOS(object),
               std::move(download),
               readPoints(object),
               std::move(screenshots),
               std::move(icon.url),
               std::nullopt,
               std::move(all),
               older,
               integerAt(object, "shotsBuild")};
}

std::int64_t PorvalisCatalog::Row::minimumMajor() const {
    return platform::SystemVersion::parse(minimumOS).major;
}

bool isTooOld(const PorvalisCatalog::Row& row, const platform::SystemVersion& version) {
    return version < platform::SystemVersion::parse(row.minimumOS);
}

kestrin::AccentPair PorvalisCatalog::Row::accentPair() const {
    return kestrin::AccentPair::named(accent);
}

PorvalisCatalog::Decoded PorvalisCatalog::decode(std::string_view data) {
    // Each element of the top-level "apps" array is decoded as soon as the reader has finished it
    // and then dropped from the document, so the whole catalog never stands as one JSON tree. The
    // last "apps" key wins, as it would in the tree.
    std::vector<Row> rows;
    std::string topKey;
    bool inApps = false;
    const json::parser_callback_t onEvent = [&](int depth, json::parse_event_t event, json& parsed) {
        using Event = json::parse_event_t;
        if (depth == 1) {
            if (event == Event::key) {
                topKey = parsed.get<std::string>();
                inApps = false;
                if (topKey == "apps") rows.clear();
            } else if (event == Event::array_start) {
                inApps = topKey == "apps";
            }
            return true;
        }
        if (depth == 2 && inApps && (event == Event::object_end || event == Event::value)) {
            if (event == Event::object_end) {
                if (auto row = Row::decode(parsed)) rows.push_back(std::move(*row));
            }
            return false;
        }
        return true;
    };

    json document;
    try {
        document = json::parse(data.begin(), data.end(), onEvent);
    } catch (const json::exception& error) {
        // Not only syntax: a number beyond a double ("1e400"), under any key, fails as out_of_range.
        throw CatalogError(CatalogError::Code::notJSON, error.what());
    }
    // The platform's reader takes only an array or an object at the top.
    if (!document.is_object() && !document.is_array())
        throw CatalogError(CatalogError::Code::notJSON, "top level is a fragment");
    if (!document.is_object()) throw CatalogError(CatalogError::Code::readCorrupt);

    PorvalisCatalog catalog;
    if (const auto schema = integerAt(document, "schema")) {
        if (*schema > currentSchema) return Decoded::tooNew(*schema);
        catalog.schema = *schema;
    }
    if (const json* apps = member(document, "apps"); apps && apps->is_array()) catalog.apps = std::move(rows);
    if (const json* hub = member(document, "hub"); hub && hub->is_object()) {
        const std::string* version = stringAt(*hub, "version");
        const auto build = integerAt(*hub, "build");
        if (version && !version->empty() && build)
            catalog.hub =
                Hub{*version, *build, stringOr(*hub, "date"), cappedReleases(member(*hub, "releases"))};
    }
    catalog.updated = stringOr(document, "updated");
    return Decoded::catalog(std::move(catalog));
}

std::optional<std::string> PorvalisCatalog::bundledData() {
    const auto file = coreBundle().resource("porvalis-catalog.json");
    if (!file) return std::nullopt;
    try {
        return platform::readFile(*file);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

PorvalisCatalog PorvalisCatalog::bundled() {
    const auto data = bundledData();
    if (!data) throw CatalogError(CatalogError::Code::fileReadCorrupt, "porvalis-catalog.json is missing");
    auto decoded = decode(*data);
    if (auto* catalog = std::get_if<PorvalisCatalog>(&decoded.value)) return std::move(*catalog);
    throw CatalogError(CatalogError::Code::fileReadCorrupt, "porvalis-catalog.json needs a newer hub");
}

std::string PorvalisCatalog::appsSummary(const PorvalisCatalog& catalog) {
    // The layout is the box-apps list's own, one row per line; every text is quoted by the JSON
    // library, so the list stays valid JSON whatever a catalog's texts hold.
    const auto pair = [](std::string_view key, std::string_view value) {
        return json(key).dump() + ": " + json(value).dump(-1, ' ', false, json::error_handler_t::replace);
    };
    std::string out = "{\"apps\":[\n";
    for (std::size_t i = 0; i < catalog.apps.size(); ++i) {
        const Row& row = catalog.apps[i];
        if (i > 0) out += ",\n";
        out += "  {" + pair("id", row.id) + ", " + pair("name", row.name) + ", " + pair("line", row.line) +
               ", " + pair("url", row.url.absoluteString()) + "}";
    }
    out += "\n]}\n";
    return out;
}

}  // namespace porvalis
