/*
 * Builds catalog rows from an app bundle and its archive, and moves rows in and out of the catalog
 * text. A row from findRow() can be the base that make() writes fresh facts over, and
 * replaceRows() then puts finished rows back in their places. checkFeedItem() compares a row with
 * a feed item as text, fact by fact. A malformed catalog means no row to findRow() but is an
 * exception from replaceRows().
 */
#include "PorvalisCore/Publishing/CatalogRow.h"

#include <algorithm>
#include <array>
#include <pugixml.hpp>

#include "Platform/Bundle/Bundle.h"
#include "Platform/Crypto/Sha256.h"
#include "PorvalisCore/Catalog/CatalogError.h"
#include "PorvalisCore/Publishing/ListingReads.h"
#include "PorvalisCore/Unpack/BundleFacts.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace porvalis::CatalogRow {
namespace {

using ListingReads::stringAt;

std::string describe(const std::variant<Failure::BuildNotANumber, Failure::BuildBelowOne, Failure::UnknownApp,
                                        Failure::NoBundle>& value) {
    if (const auto* notANumber = std::get_if<Failure::BuildNotANumber>(&value)) {
        return "buildNotANumber(" + notANumber->build + ")";
    }
    if (const auto* below = std::get_if<Failure::BuildBelowOne>(&value)) {
        return "buildBelowOne(" + std::to_string(below->build) + ")";
    }
    if (const auto* unknown = std::get_if<Failure::UnknownApp>(&value))
        return "unknownApp(" + unknown->id + ")";
    // The last case is assumed, not tested: a new alternative would be described as "noBundle"
    // until it gets its own branch above.
    return "noBundle";
}

// The first element called `name`, in document order.
pugi::xml_node firstElement(const pugi::xml_node& root, const char* name) {
    // The name is compared as written, prefix included; namespaces are not resolved.
    return root.find_node(
        [name](const pugi::xml_node& node) { return std::string_view(node.name()) == name; });
}

// The attribute `name` of the first element that has one, in document order.
pugi::xml_attribute firstAttribute(const pugi::xml_node& root, const char* name) {
    const auto holder =
        root.find_node([name](const pugi::xml_node& node) { return bool(node.attribute(name)); });
    // When no element matched, the holder is a null node, and pugixml then returns a null
    // attribute.
    return holder.attribute(name);
}

// Text that is not JSON leaves as json::parse_error, and JSON of the wrong shape as CatalogError.
// Callers rely on the result having an "apps" array that holds only objects.
json parsedCatalog(std::string_view catalog) {
    auto parsed = json::parse(catalog);
    const auto apps = parsed.is_object() ? parsed.find("apps") : parsed.end();
    if (!parsed.is_object() || apps == parsed.end() || !apps->is_array() ||
        !std::ranges::all_of(*apps, [](const json& row) { return row.is_object(); })) {
        throw CatalogError(CatalogError::Code::readCorrupt);
    }
    return parsed;
}

// A row without a string id gives an empty id instead of failing here; replaceRows() then searches
// with that.
std::string idOf(const json& row) {
    const auto* id = stringAt(row, "id");
    return id ? *id : std::string();
}

}  // namespace

// describe() reads value_ because the parameter has been moved from by then. This needs value_
// declared before text_ in the class, as members are initialised in declaration order. Keeping the
// text lets what() return a pointer without allocating.
Failure::Failure(std::variant<BuildNotANumber, BuildBelowOne, UnknownApp, NoBundle> value)
    : value_(std::move(value)), text_(describe(value_)) {}

Failure Failure::buildNotANumber(std::string build) {
    return Failure(BuildNotANumber{std::move(build)});
}
Failure Failure::buildBelowOne(std::int64_t build) {
    return Failure(BuildBelowOne{build});
}
Failure Failure::unknownApp(std::string id) {
    return Failure(UnknownApp{std::move(id)});
}
Failure Failure::noBundle() {
    return Failure(NoBundle{});
}

// The bundle's facts are checked before the archive is hashed, so an unusable build number fails
// first.
Made make(const fs::path& app, const fs::path& archive, PorvalisCatalog::Download::Kind kind,
          const std::string& downloadURL, const std::optional<json>& row) {
    const auto facts = BundleFacts::read(app);
    if (!facts) throw Failure::noBundle();
    const auto build = ListingReads::wholeNumber(facts->build);
    if (!build) throw Failure::buildNotANumber(facts->build);
    if (*build < 1) throw Failure::buildBelowOne(*build);
    const auto digest = platform::Sha256::ofFile(archive);

    // Starting from the given row keeps the keys not set below. That row must be an object:
    // setting a string key on an array, for example, throws json::type_error.
    auto object = row.value_or(json::object());
    object["id"] = facts->id;
    object["version"] = facts->version;
    object["build"] = *build;
    // When the bundle names no minimum, a "minimumOS" already in the row stays as it was.
    if (const auto bundle = platform::Bundle::open(app)) {
        if (auto minimum = bundle->infoString("LSMinimumSystemVersion"))
            object["minimumOS"] = std::move(*minimum);
    }
    // Replaced as a whole, so other keys of an earlier "download" do not survive.
    object["download"] = json{{"url", downloadURL},
                              {"kind", std::string(PorvalisCatalog::Download::raw(kind))},
                              {"bytes", digest.bytes},
                              {"sha256", digest.hex()}};
    // An existing name is kept; otherwise "Tool.app" gives "Tool".
    if (!object.contains("name")) object["name"] = app.filename().replace_extension().string();
    return Made{std::move(object), facts->id, facts->version, *build, digest.bytes, digest.hex()};
}

std::optional<json> findRow(std::string_view id, std::string_view catalog) {
    constexpr std::string_view debug = ".debug";
    // Removes one suffix: "org.example.tool.debug" looks for "org.example.tool". A row whose own
    // id ends in ".debug" is therefore not found by that id.
    if (id.ends_with(debug)) id.remove_suffix(debug.size());
    try {
        const auto parsed = parsedCatalog(catalog);
        // The lookup by key on a const object needs the key to exist, which parsedCatalog() has
        // ensured.
        for (const auto& row : parsed["apps"]) {
            if (const auto* rowId = stringAt(row, "id"); rowId && *rowId == id) return row;
        }
    } catch (const json::parse_error&) {
    } catch (const CatalogError&) {
    }
    // Reached both when no row matches and when the catalog is unusable; the caller cannot tell
    // the two apart.
    return std::nullopt;
}

std::string replaceRows(const std::vector<json>& rows, std::string_view catalog, const std::string& updated) {
    auto parsed = parsedCatalog(catalog);
    auto& apps = parsed["apps"];
    // Works on a parsed copy, so an unknown id throws before any text is produced. Each row takes
    // over the position of the one it replaces, and of two given rows with the same id the later
    // wins.
    for (const auto& row : rows) {
        const auto id = idOf(row);
        const auto found = std::ranges::find_if(apps, [&](const json& candidate) {
            const auto* candidateId = stringAt(candidate, "id");
            return candidateId && *candidateId == id;
        });
        if (found == apps.end()) throw Failure::unknownApp(id);
        *found = row;
    }
    parsed["updated"] = updated;
    return ListingReads::catalogText(parsed);
}

std::string jsonText(const json& object) {
    try {
        // Serialising throws type_error when a string is not valid UTF-8.
        return ListingReads::catalogText(object);
    } catch (const json::type_error&) {
        return {};
    }
}

std::vector<std::string> checkFeedItem(const json& row, std::string_view itemText) {
    std::optional<std::string> version, build, url, length;
    if (const auto* text = stringAt(row, "version")) version = *text;
    // Only an integer counts: a build written as 42.0 is treated as missing, and so disagrees with
    // an item that has one.
    if (const auto found = row.find("build"); found != row.end() && found->is_number_integer()) {
        build = std::to_string(found->get<std::int64_t>());
    }
    if (const auto download = row.find("download"); download != row.end() && download->is_object()) {
        if (const auto* text = stringAt(*download, "url")) url = *text;
        if (const auto bytes = download->find("bytes"); bytes != download->end() && bytes->is_number()) {
            // Facts are compared as text, so 1048576 becomes "1048576" and matches that length. A
            // floating-point 1048576.0 keeps its ".0" and does not.
            length = bytes->is_number_float() ? bytes->dump() : std::to_string(bytes->get<std::int64_t>());
        }
    }
    // Read as XML, as the update layer reads the feed, so that an entity ("&amp;" in a URL) or a
    // CDATA section means what it means there. Text that is no XML announces nothing.
    pugi::xml_document item;
    // An item cut out of a feed need not be a complete document, which parse_fragment allows.
    // After a failed parse pugixml may still hold part of the tree, so the lookups below test this
    // flag first.
    const bool readable =
        item.load_buffer(itemText.data(), itemText.size(), pugi::parse_default | pugi::parse_fragment);
    const auto element = [&](const char* name) -> std::optional<std::string> {
        const auto node = readable ? firstElement(item, name) : pugi::xml_node();
        if (!node) return std::nullopt;
        // An element that is present but empty gives an empty string, which differs from a missing
        // fact.
        return std::string(node.text().get());
    };
    const auto attribute = [&](const char* name) -> std::optional<std::string> {
        const auto found = readable ? firstAttribute(item, name) : pugi::xml_attribute();
        if (!found) return std::nullopt;
        return std::string(found.value());
    };
    const std::array<std::pair<const char*, bool>, 4> facts = {{
        {"version", element("sparkle:shortVersionString") != version},
        {"build", element("sparkle:version") != build},
        {"url", attribute("url") != url},
        {"length", attribute("length") != length},
    }};
    std::vector<std::string> disagreeing;
    for (const auto& [name, differs] : facts) {
        if (differs) disagreeing.emplace_back(name);
    }
    return disagreeing;
}

}  // namespace porvalis::CatalogRow
