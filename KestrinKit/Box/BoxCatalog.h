#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Http/HttpSession.h"
#include "Platform/Url/Url.h"

namespace kestrin::BoxCatalog {

// One app of the box to show: a name that is never empty and a page of the maker's site.
struct App {
    std::string id;
    std::string name;
    std::string line;
    platform::Url url;

    friend bool operator==(const App&, const App&) = default;
};

// The list as published: {"apps": [{"id", "name", "line", "url"}, …]}, every key a required text.
struct File {
    struct Row {
        std::string id;
        std::string name;
        std::string line;
        std::string url;
    };
    std::vector<Row> apps;
};

// The body of a 200 answer to one GET of the URL; none for any other outcome.
using Fetch = std::function<std::optional<std::string>(const platform::Url&, std::stop_token)>;

// How the list is reached: the site and the copy shipped in the kit's resource bundle.
struct Env {
    Fetch fetch;
    // The shipped "box-apps.json"; none when it is missing.
    std::function<std::optional<std::filesystem::path>()> shippedFile;

    // The list shipped in the kit's resource bundle.
    static std::optional<std::filesystem::path> shippedInKit();
    // The site over one process-wide session, and the kit's shipped list.
    static Env live();
};

// The list is small and only shown as an aside, so its fetch gives up after this long.
inline constexpr std::chrono::milliseconds timeLimit = std::chrono::seconds(10);

// One GET over `session` (HTTPS only, no cookies, no cache) that gives up after `limit`: a server
// that goes silent ends it through the session's idle limit, one that keeps trickling through
// the whole-request limit. `session` must outlive the function.
Fetch fetchOver(const platform::HttpSession& session, std::chrono::milliseconds limit = timeLimit);

// The rows worth showing, in file order: not the app `excluding`, a non-empty name, a URL the
// catalog would take (MakerSite::catalogURL).
// Throws nlohmann::json::exception when the bytes are not the file format.
std::vector<App> parse(std::string_view bytes, std::string_view excluding);

// The shipped list. Throws std::system_error when it is missing or unreadable, and
// nlohmann::json::exception when it does not decode.
std::vector<App> shipped(std::string_view excluding, const Env& env);

// The published list at `from`, or the shipped one when there is no URL, it is not HTTPS, the site
// cannot be reached in time or answers with anything but a 200 and a decodable list. Never fails:
// at worst the list is empty. Blocks while the request runs; `stop` ends it early.
std::vector<App> load(const std::optional<platform::Url>& from, std::string_view excluding,
                      std::stop_token stop, const Env& env);

}  // namespace kestrin::BoxCatalog

template <>
struct nlohmann::adl_serializer<kestrin::BoxCatalog::App> {
    static void to_json(nlohmann::json& json, const kestrin::BoxCatalog::App& app);
    // Throws nlohmann::json::exception for a missing key, a non-text value or a URL that does not parse.
    static kestrin::BoxCatalog::App from_json(const nlohmann::json& json);
};
