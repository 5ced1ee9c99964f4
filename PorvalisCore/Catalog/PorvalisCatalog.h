#pragma once
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "KestrinKit/Colors/AccentPair.h"
#include "Platform/Process/SystemVersion.h"
#include "Platform/Url/Url.h"

namespace porvalis {

// The box's catalog as the maker publishes it, and its decoder. Decoding is lenient in one fixed
// way: a row, release or screenshot that breaks a rule is dropped and a mistyped optional field
// takes its default; only text that is not JSON, or a top level that is not an object, fails.
struct PorvalisCatalog {
    struct Download {
        enum class Kind { dmg, zip };
        // Exactly "dmg" or "zip".
        static std::optional<Kind> kindFromRaw(std::string_view raw);
        static std::string_view raw(Kind kind);
        // The largest size the decoder accepts: sizes are summed over every app, and a total of
        // capped sizes saturates without overflow.
        static constexpr std::int64_t maxBytes = std::int64_t{1} << 62;

        platform::Url url;
        Kind kind = Kind::dmg;
        std::int64_t bytes = 0;
        std::string sha256;  // 64 lower-case hex digits

        friend bool operator==(const Download&, const Download&) = default;
    };

    struct Shot {
        std::string name;
        std::string caption;
        std::optional<platform::Url> dark;
        std::optional<platform::Url> light;
        std::optional<std::string> darkSha256;
        std::optional<std::string> lightSha256;
        std::optional<std::int64_t> w;
        std::optional<std::int64_t> h;

        friend bool operator==(const Shot&, const Shot&) = default;
    };

    struct Release {
        std::string version;
        std::int64_t build = 0;
        std::string date;                // "YYYY-MM-DD" by pattern, not checked against a calendar
        std::vector<std::string> notes;  // 1 to 4 trimmed notes, together at most 600 characters

        // None when the element breaks a rule.
        static std::optional<Release> decode(const nlohmann::json& element);

        friend bool operator==(const Release&, const Release&) = default;
    };

    struct Hub {
        std::string version;
        std::int64_t build = 0;
        std::string date;
        std::vector<Release> releases;

        friend bool operator==(const Hub&, const Hub&) = default;
    };

    // Built by the decoder, or field by field (the hub's own card) leaving the last three empty.
    struct Row {
        std::string id;
        std::string name;
        std::string line;
        std::string accent;
        platform::Url url;
        bool menuBar = false;
        std::string version;
        std::int64_t build = 1;
        std::string minimumOS = "26.0";
        std::optional<Download> download;
        std::vector<std::string> points;
        std::vector<Shot> screenshots;
        std::optional<platform::Url> icon;
        std::optional<platform::Url> feed;
        std::vector<Release> releases;
        bool olderReleases = false;
        std::optional<std::int64_t> shotsBuild;

        // None when the object breaks a rule.
        static std::optional<Row> decode(const nlohmann::json& object);

        // The major number of `minimumOS` as platform::SystemVersion reads it; 0 when it has none.
        std::int64_t minimumMajor() const;
        // The accent table's pair named `accent`, or the default pair.
        kestrin::AccentPair accentPair() const;

        friend bool operator==(const Row&, const Row&) = default;
    };

    // A catalog, or the schema of a document that needs a newer hub.
    struct Decoded;

    // The highest schema this hub reads.
    static constexpr std::int64_t currentSchema = 1;

    std::int64_t schema = 1;
    std::string updated;
    std::vector<Row> apps;
    std::optional<Hub> hub;

    // Throws CatalogError for text that is not JSON (anything the JSON reader refuses, a number
    // too large for a double included) or a top level that is not an object; nothing else.
    static Decoded decode(std::string_view data);

    // The valid releases of a "releases" value (null when absent), highest build first; equal
    // builds keep document order. The capped form keeps the first 10.
    static std::vector<Release> releases(const nlohmann::json* value);
    static std::vector<Release> cappedReleases(const nlohmann::json* value);

    // The URL when it is a catalog URL of the maker's site (kestrin::MakerSite::catalogURL); a default
    // port counts as none.
    static std::optional<platform::Url> siteURL(const std::optional<platform::Url>& url);

    // The catalog shipped in the module's resources. Throws CatalogError fileReadCorrupt when it
    // is missing, unreadable or too new; decode errors pass through.
    static PorvalisCatalog bundled();
    // The shipped catalog's bytes; none when the resource is missing or unreadable.
    static std::optional<std::string> bundledData();

    // The rows as a box-apps list document.
    static std::string appsSummary(const PorvalisCatalog& catalog);

    friend bool operator==(const PorvalisCatalog&, const PorvalisCatalog&) = default;
};

struct PorvalisCatalog::Decoded {
    struct TooNew {
        std::int64_t schema;
        friend bool operator==(const TooNew&, const TooNew&) = default;
    };
    std::variant<PorvalisCatalog, TooNew> value;

    static Decoded catalog(PorvalisCatalog catalog) { return {std::move(catalog)}; }
    static Decoded tooNew(std::int64_t schema) { return {TooNew{schema}}; }
    const PorvalisCatalog* asCatalog() const { return std::get_if<PorvalisCatalog>(&value); }
    bool isTooNew() const { return std::holds_alternative<TooNew>(value); }

    friend bool operator==(const Decoded&, const Decoded&) = default;
};

// The running system `version` is below the row's `minimumOS`. The card and the Installer both
// ask this, so an app that shows Install never fails as too old. A minimum without numbers is
// never above any system.
bool isTooOld(const PorvalisCatalog::Row& row, const platform::SystemVersion& version);

}  // namespace porvalis
