/*
 * Builds the list of the box's apps from JSON, preferring a fetched copy to the one shipped in the
 * kit. load tests the URL's scheme, calls env.fetch and hands the body to parse; a refused URL, an
 * absent body or a JSON error sends it to shippedOrEmpty instead, which turns a missing or
 * undecodable shipped file into an empty list. Both routes end in parse, so the same row filter
 * applies to each. Env carries the two sources as functions, so a caller can replace either one.
 */
#include "KestrinKit/Box/BoxCatalog.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "KestrinKit/Config/MakerSite.h"
#include "KestrinKit/Text/Copy.h"
#include "Platform/Files/ReadFile.h"
#include "Platform/Http/HttpError.h"

namespace kestrin::BoxCatalog {

// The generated reader looks every key up with at(), so one row without a "line" fails the whole
// list, not just that row.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(File::Row, id, name, line, url)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(File, apps)

namespace {

std::vector<App> shippedOrEmpty(std::string_view excluding, const Env& env) {
    try {
        return shipped(excluding, env);
    } catch (const std::system_error&) {
        return {};
    } catch (const nlohmann::json::exception&) {
        return {};
    }
}

}  // namespace

Env Env::live() {
    // Static because the function from fetchOver keeps only a reference to the session, which must
    // still exist after live returns.
    static const platform::HttpSession session;
    return {fetchOver(session), shippedInKit};
}

Fetch fetchOver(const platform::HttpSession& session, std::chrono::milliseconds limit) {
    return [&session, limit](const platform::Url& url, std::stop_token stop) -> std::optional<std::string> {
        struct TimeLimitPassed {};
        const auto end = std::chrono::steady_clock::now() + limit;
        platform::HttpSession::Request request;
        request.idleTimeout = limit;
        request.stop = std::move(stop);
        // This limit is tested only when progress is reported; throwing is how the callback
        // abandons the transfer.
        request.progress = [end](std::int64_t, std::int64_t) {
            if (std::chrono::steady_clock::now() > end) throw TimeLimitPassed{};
        };
        try {
            return session.get(url, request).body;
        } catch (const platform::HttpError&) {
            return std::nullopt;
        } catch (const TimeLimitPassed&) {
            return std::nullopt;
        }
    };
}

std::optional<std::filesystem::path> Env::shippedInKit() {
    return Copy::bundle().resource("box-apps.json");
}

std::vector<App> parse(std::string_view bytes, std::string_view excluding) {
    const auto file = nlohmann::json::parse(bytes).get<File>();
    std::vector<App> apps;
    for (const auto& row : file.apps) {
        if (row.id == excluding || row.name.empty()) continue;
        auto url = MakerSite::catalogURL(row.url);
        // A refused URL costs only its own row; the rows after it are still read.
        if (!url) continue;
        apps.push_back(App{row.id, row.name, row.line, std::move(*url)});
    }
    return apps;
}

std::vector<App> shipped(std::string_view excluding, const Env& env) {
    const auto file = env.shippedFile();
    if (!file)
        throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory), "box-apps.json");
    return parse(platform::readFile(*file), excluding);
}

std::vector<App> load(const std::optional<platform::Url>& from, std::string_view excluding,
                      std::stop_token stop, const Env& env) {
    // Plain HTTP could be read or rewritten on the way, so only an HTTPS list is fetched.
    if (!from || from->scheme() != "https") return shippedOrEmpty(excluding, env);
    const auto body = env.fetch(*from, std::move(stop));
    if (!body) return shippedOrEmpty(excluding, env);
    // Only JSON errors lead to the shipped list. A list that decodes but has no acceptable row is
    // returned empty.
    try {
        return parse(*body, excluding);
    } catch (const nlohmann::json::exception&) {
        return shippedOrEmpty(excluding, env);
    }
}

}  // namespace kestrin::BoxCatalog

void nlohmann::adl_serializer<kestrin::BoxCatalog::App>::to_json(nlohmann::json& json,
                                                                 const kestrin::BoxCatalog::App& app) {
    json = {{"id", app.id}, {"name", app.name}, {"line", app.line}, {"url", app.url.absoluteString()}};
}

kestrin::BoxCatalog::App nlohmann::adl_serializer<kestrin::BoxCatalog::App>::from_json(
    const nlohmann::json& json) {
    auto url = platform::Url::parse(json.at("url").get<std::string>());
    // 302 is the library's number for a value of the wrong type, so callers that catch its
    // exceptions handle a bad URL like a non-text one.
    if (!url) throw nlohmann::json::type_error::create(302, "\"url\" is not a URL", &json);
    return {json.at("id").get<std::string>(), json.at("name").get<std::string>(),
            json.at("line").get<std::string>(), std::move(*url)};
}
