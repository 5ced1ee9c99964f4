#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "PorvalisCore/Catalog/PorvalisCatalog.h"

// The maintainers' catalog rows: made from a built app and its archive, found in and put back
// into the catalog, printed, and checked against an item of the app's update feed.
namespace porvalis::CatalogRow {

// A made row and the facts it announces; two are equal when the facts are, whatever `json` holds.
struct Made {
    nlohmann::json json;
    std::string id;
    std::string version;
    std::int64_t build = 0;
    std::int64_t bytes = 0;
    std::string sha256;

    friend bool operator==(const Made& a, const Made& b) {
        return a.id == b.id && a.version == b.version && a.build == b.build && a.bytes == b.bytes &&
               a.sha256 == b.sha256;
    }
};

class Failure : public std::exception {
public:
    struct BuildNotANumber {
        std::string build;
        friend bool operator==(const BuildNotANumber&, const BuildNotANumber&) = default;
    };
    // A build below 1, which the catalog's decoder would drop with its row.
    struct BuildBelowOne {
        std::int64_t build;
        friend bool operator==(const BuildBelowOne&, const BuildBelowOne&) = default;
    };
    struct UnknownApp {
        std::string id;
        friend bool operator==(const UnknownApp&, const UnknownApp&) = default;
    };
    struct NoBundle {
        friend bool operator==(const NoBundle&, const NoBundle&) = default;
    };

    static Failure buildNotANumber(std::string build);
    static Failure buildBelowOne(std::int64_t build);
    static Failure unknownApp(std::string id);
    static Failure noBundle();

    const std::variant<BuildNotANumber, BuildBelowOne, UnknownApp, NoBundle>& value() const { return value_; }
    // The case and its payload, such as "buildNotANumber(2025.1)".
    const char* what() const noexcept override { return text_.c_str(); }

    friend bool operator==(const Failure& a, const Failure& b) { return a.value_ == b.value_; }

private:
    explicit Failure(std::variant<BuildNotANumber, BuildBelowOne, UnknownApp, NoBundle> value);
    std::variant<BuildNotANumber, BuildBelowOne, UnknownApp, NoBundle> value_;
    std::string text_;
};

// The row of a built app: the given row (or an empty one) with "id", "version", "build",
// "minimumOS" (when the Info.plist names one), a new "download" and, when missing, "name". Throws
// Failure, or the std::system_error of an archive that cannot be read.
Made make(const std::filesystem::path& app, const std::filesystem::path& archive,
          PorvalisCatalog::Download::Kind kind, const std::string& downloadURL,
          const std::optional<nlohmann::json>& row);
// The first row with the identifier; a debug build's identifier (ending ".debug") finds the
// release build's row. None when the catalog is not an object with an "apps" array of objects.
std::optional<nlohmann::json> findRow(std::string_view id, std::string_view catalog);
// The catalog with each given row in place of the first row with its id, and "updated" set.
// Throws Failure unknownApp, nlohmann::json::parse_error or CatalogError readCorrupt.
std::string replaceRows(const std::vector<nlohmann::json>& rows, std::string_view catalog,
                        const std::string& updated);
// The object in the catalog's layout; empty when it cannot be serialised.
std::string jsonText(const nlohmann::json& object);
// The names of the facts ("version", "build", "url", "length") on which the item and the row
// disagree, in that order. The item is read as XML: the text of its first
// "sparkle:shortVersionString" and "sparkle:version" elements, untrimmed, and its first "url" and
// "length" attributes, entities resolved. A fact missing on both sides agrees.
std::vector<std::string> checkFeedItem(const nlohmann::json& row, std::string_view itemText);

}  // namespace porvalis::CatalogRow
