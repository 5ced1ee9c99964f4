#include "KestrinKit/Box/BoxCatalog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "BuildSettings.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSite.h"

namespace {

namespace fs = std::filesystem;
namespace BoxCatalog = kestrin::BoxCatalog;
using BoxCatalog::App;

constexpr const char* self = "com.quellmark.kestrin.self";

App app(const char* id, const char* name, const char* line, const char* url) {
    return {id, name, line, *platform::Url::parse(url)};
}

const char* const shippedList =
    R"({"apps":[{"id":"com.quellmark.kestrin.shipped","name":"Shipped","line":"","url":"https://quellmark.example/s/"}]})";

// A site that answers with `body` (none: no 200 answer) and a shipped list in a folder of its own.
struct FakeSite {
    support::TempDir dir;
    std::optional<std::string> body;
    bool hasShipped = true;
    int fetches = 0;

    FakeSite() { std::ofstream(dir.path() / "box-apps.json") << shippedList; }
    BoxCatalog::Env env() {
        return {[this](const platform::Url&, std::stop_token) {
                    ++fetches;
                    return body;
                },
                [this]() -> std::optional<fs::path> {
                    if (!hasShipped) return std::nullopt;
                    return dir.path() / "box-apps.json";
                }};
    }
};

TEST(BoxCatalog, ParseKeepsOnlyRowsWorthShowing) {
    const auto apps = BoxCatalog::parse(R"({"apps":[
        {"id":"a","name":"Alpha","line":"","url":"https://quellmark.example/a/","extra":1},
        {"id":"com.quellmark.kestrin.self","name":"Self","line":"me","url":"https://quellmark.example/self/"},
        {"id":"b","name":"","line":"x","url":"https://quellmark.example/b/"},
        {"id":"c","name":"Plain","line":"x","url":"http://quellmark.example/c/"},
        {"id":"d","name":"Broken","line":"x","url":"not a url"},
        {"id":"e","name":"Other scheme","line":"x","url":"ftp://quellmark.example/e"},
        {"id":"f","name":"Credentials","line":"x","url":"https://user:secret@quellmark.example/f/"},
        {"id":"g","name":"Look-alike","line":"x","url":"https://quellmark.example@evil.example/g/"},
        {"id":"h","name":"Elsewhere","line":"x","url":"https://evil.example/h/"},
        {"id":"i","name":"Subdomain","line":"x","url":"https://apps.quellmark.example/i/"},
        {"id":"a","name":"Alpha","line":"","url":"https://quellmark.example/a/"}]})",
                                        self);
    const std::vector<App> expect = {app("a", "Alpha", "", "https://quellmark.example/a/"),
                                     app("i", "Subdomain", "x", "https://apps.quellmark.example/i/"),
                                     app("a", "Alpha", "", "https://quellmark.example/a/")};
    EXPECT_EQ(apps, expect);
}

TEST(BoxCatalog, ParseFailsOnAnythingButTheFileFormat) {
    for (const char* bytes :
         {"", "[]", R"({"list":[]})", R"({"apps":[{"id":"a","name":"A","url":"https://x.example/"}]})",
          R"({"apps":[{"id":"a","name":"A","line":3,"url":"https://x.example/"}]})"}) {
        SCOPED_TRACE(bytes);
        EXPECT_THROW(BoxCatalog::parse(bytes, self), nlohmann::json::exception);
    }
}

TEST(BoxCatalog, LoadFallsBackToTheShippedListOnlyWhenThePublishedOneIsUnusable) {
    const auto shipped =
        std::vector<App>{app("com.quellmark.kestrin.shipped", "Shipped", "", "https://quellmark.example/s/")};
    const auto published = std::vector<App>{app("p", "Published", "", "https://quellmark.example/p/")};
    const char* const publishedList =
        R"({"apps":[{"id":"p","name":"Published","line":"","url":"https://quellmark.example/p/"}]})";
    const struct {
        const char* name;
        std::optional<platform::Url> from;
        std::optional<std::string> body;
        bool hasShipped;
        std::vector<App> expect;
        int fetches;
    } cases[] = {
        {"published", platform::Url::parse("https://quellmark.example/box/apps.json"), publishedList, true,
         published, 1},
        {"no URL", std::nullopt, publishedList, true, shipped, 0},
        {"plain HTTP is never fetched", platform::Url::parse("http://quellmark.example/box/apps.json"),
         publishedList, true, shipped, 0},
        {"no 200 answer", platform::Url::parse("https://quellmark.example/box/apps.json"), std::nullopt, true,
         shipped, 1},
        {"row without a line", platform::Url::parse("https://quellmark.example/box/apps.json"),
         R"({"apps":[{"id":"p","name":"P","url":"https://quellmark.example/p/"}]})", true, shipped, 1},
        {"no apps key", platform::Url::parse("https://quellmark.example/box/apps.json"), "{}", true, shipped,
         1},
        {"empty list is no fallback",
         platform::Url::parse("https://quellmark.example/box/apps.json"),
         R"({"apps":[]})",
         true,
         {},
         1},
        {"nothing shipped either",
         platform::Url::parse("https://quellmark.example/box/apps.json"),
         std::nullopt,
         false,
         {},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSite site;
        site.body = c.body;
        site.hasShipped = c.hasShipped;
        EXPECT_EQ(BoxCatalog::load(c.from, self, {}, site.env()), c.expect);
        EXPECT_EQ(site.fetches, c.fetches);
    }
}

TEST(BoxCatalog, LoadsThePublishedListFromTheSiteAndFallsBackOnAnyOtherAnswer) {
    using namespace std::chrono_literals;
    support::TestSite site;
    const platform::HttpSession session(site.settings());
    const char* const list =
        R"({"apps":[{"id":"p","name":"Published","line":"","url":"https://quellmark.example/p/"}]})";
    site.serve("/box/apps.json", list);
    for (const int code : {304, 500}) {
        site.route("/box/" + std::to_string(code) + ".json",
                   [list, code](const httplib::Request&, httplib::Response& r) {
                       r.status = code;
                       r.set_content(list, "application/json");
                   });
    }
    site.slow("/box/slow.json", list, 4, 150ms);
    FakeSite shippedOnly;
    const auto envWithin = [&](std::chrono::milliseconds limit) {
        return BoxCatalog::Env{BoxCatalog::fetchOver(session, limit), shippedOnly.env().shippedFile};
    };
    const auto published = std::vector<App>{app("p", "Published", "", "https://quellmark.example/p/")};
    const auto shipped =
        std::vector<App>{app("com.quellmark.kestrin.shipped", "Shipped", "", "https://quellmark.example/s/")};

    const struct {
        const char* path;
        std::chrono::milliseconds limit;
        std::vector<App> expect;
    } cases[] = {
        {"/box/apps.json", BoxCatalog::timeLimit, published},
        {"/box/304.json", BoxCatalog::timeLimit, shipped},
        {"/box/500.json", BoxCatalog::timeLimit, shipped},
        {"/box/missing.json", BoxCatalog::timeLimit, shipped},
        // Each piece comes within the idle limit; the whole list does not come within the time limit.
        {"/box/slow.json", 300ms, shipped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(BoxCatalog::load(support::TestSite::url(c.path), self, {}, envWithin(c.limit)), c.expect);
    }
}

TEST(BoxCatalog, ShippedReportsItsFailures) {
    FakeSite site;
    site.hasShipped = false;
    EXPECT_THROW(BoxCatalog::shipped(self, site.env()), std::system_error);
    site.hasShipped = true;
    std::ofstream(site.dir.path() / "box-apps.json") << "{";
    EXPECT_THROW(BoxCatalog::shipped(self, site.env()), nlohmann::json::exception);
}

TEST(BoxCatalog, TheKitShipsAListOfHttpsPages) {
    const BoxCatalog::Env kit{{}, BoxCatalog::Env::shippedInKit};
    const auto apps = BoxCatalog::shipped("com.quellmark.kestrin.orvey", kit);
    EXPECT_FALSE(apps.empty());
    for (const auto& app : apps) {
        SCOPED_TRACE(app.id);
        EXPECT_NE(app.id, "com.quellmark.kestrin.orvey");
        // Every app of the box, the hub included, is a member of the family.
        EXPECT_TRUE(app.id.starts_with(std::string(build::familyIdentifier) + "."));
        EXPECT_EQ(app.url.scheme(), "https");
    }
}

TEST(BoxCatalog, AppsRoundTripThroughJson) {
    const auto original = app("a", "Alpha", "One line.", "https://quellmark.example/a/");
    const nlohmann::json json = original;
    EXPECT_EQ(json.dump(),
              R"({"id":"a","line":"One line.","name":"Alpha","url":"https://quellmark.example/a/"})");
    EXPECT_EQ(json.get<App>(), original);
    EXPECT_THROW(nlohmann::json::parse(R"({"id":"a","line":"","name":"A","url":"nope"})").get<App>(),
                 nlohmann::json::exception);
}

}  // namespace
