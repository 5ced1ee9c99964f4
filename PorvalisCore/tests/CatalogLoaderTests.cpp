/*
 * Tests how CatalogLoader chooses between a fetched catalog, the last good copy on disk and the
 * shipped one, and what it reports about that choice. The fixture replaces the site and the
 * shipped catalog with callbacks that read its fields, so a test sets those fields and then calls
 * load with a made-up time. The loader remembers its last fetch and how it ended, so in tests that
 * call load repeatedly the order and the gaps are part of the case. Catalogs are told apart by the
 * id of their first app.
 */
#include "PorvalisCore/Catalog/CatalogLoader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "Platform/Http/HttpError.h"
#include "tests/support/TempDir.h"

using porvalis::CatalogLoader;
using porvalis::PorvalisCatalog;
using Source = CatalogLoader::Source;
using namespace std::chrono_literals;

namespace {

// Builds a catalog with a single app whose id ends in the given name, so "kept" yields
// com.quellmark.kestrin.kept. Schema 1 is accepted by the loader, while the tests use 2 for a
// document that is too new.
std::string catalogText(const std::string& name, int schema = 1) {
    nlohmann::json row = {{"id", "com.quellmark.kestrin." + name},
                          {"name", name},
                          {"build", 1},
                          {"url", "https://quellmark.example/" + name}};
    return nlohmann::json{{"schema", schema}, {"apps", nlohmann::json::array({row})}}.dump();
}

// Decodes without error but has no apps. A fetch or a last good copy with this content is passed
// over, whereas loadFile accepts it.
const std::string emptyCatalog = R"({"schema": 1, "apps": []})";

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// call. The folder must already exist: a stream does not create it, and a failed open goes
// unnoticed here.
void writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// An empty catalog gives an empty string, which is what the "nothing at all" case expects as its
// id.
std::string firstId(const CatalogLoader::Loaded& loaded) {
    return loaded.catalog.apps.empty() ? "" : loaded.catalog.apps.front().id;
}

// A loader with a scripted site: `served` is what the next fetch returns (a throw when empty: a
// transfer that timed out when `slow`).
class CatalogLoaderTest : public testing::Test {
protected:
    // A fixed moment to which the tests add their gaps, so an hour can pass without waiting.
    const CatalogLoader::Clock::time_point start = CatalogLoader::Clock::time_point{} + 1000h;
    // Has to stay above loader: members are initialised in order of declaration, and loader's
    // initialiser calls dir.path().
    support::TempDir dir;
    std::optional<std::string> served;
    // Matters only while served is empty, because a served text is returned either way.
    bool slow = false;
    bool shipped = true;
    int fetches = 0;
    // The store folder is not created here. Tests that need an earlier last good copy make it
    // themselves, and the others leave that to the loader. Both callbacks capture this, so copies
    // of the loader still use this fixture's fields.
    CatalogLoader loader{platform::Url::parse("https://quellmark.example/porvalis/catalog.json"),
                         dir.path() / "store" / "catalog.json",
                         [this] {
                             if (!shipped) throw std::runtime_error("no shipped catalog");
                             return PorvalisCatalog::decode(catalogText("shipped")).asCatalog()[0];
                         },
                         [this](const platform::Url&, std::stop_token) -> std::string {
                             // Counted before the outcome is decided, so failed fetches count as
                             // well.
                             ++fetches;
                             if (!served && slow)
                                 throw platform::HttpError(platform::HttpError::Kind::timedOut, {});
                             if (!served) throw std::runtime_error("offline");
                             return *served;
                         }};
};

TEST_F(CatalogLoaderTest, FreshCatalogIsStoredAsTheLastGoodCopy) {
    served = catalogText("fresh");
    const auto loaded = loader.load(start, false);
    EXPECT_EQ(loaded.source, Source::fresh);
    EXPECT_EQ(firstId(loaded), "com.quellmark.kestrin.fresh");
    EXPECT_FALSE(loaded.newerPorvalis);
    // The copy on disk is the served text unchanged, not a catalog written out anew.
    EXPECT_EQ(readText(loader.lastGood), *served);
    EXPECT_EQ(loader.lastFetch(), start);
}

// The limits are inclusive: an unforced load fetches again at exactly 3600 seconds, a forced one
// at 60. Nothing is served in this test, so the limits are shown to hold for failed fetches too.
TEST_F(CatalogLoaderTest, Throttle) {
    const struct {
        const char* name;
        bool force;
        std::chrono::seconds gap;
        int fetches;
    } cases[] = {
        {"unforced within the hour", false, 3599s, 1},
        {"unforced after the hour", false, 3600s, 2},
        {"forced within the minute", true, 59s, 1},
        {"forced after the minute", true, 60s, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's own loader never loads in this test, so each copy starts without a last
        // fetch and its first load is sure to fetch.
        CatalogLoader fresh = loader;
        fetches = 0;
        fresh.load(start, c.force);
        fresh.load(start + c.gap, c.force);
        EXPECT_EQ(fetches, c.fetches);
    }
}

TEST_F(CatalogLoaderTest, FailedFetchStillWaitsOutTheInterval) {
    const auto first = loader.load(start, false);
    EXPECT_EQ(first.source, Source::bundled);
    served = catalogText("fresh");
    // The site would answer by now, but the failed attempt at start still counts, so the shipped
    // catalog is returned again without a fetch.
    EXPECT_EQ(loader.load(start + 3599s, false).source, Source::bundled);
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(loader.load(start + 3600s, false).source, Source::fresh);
}

// No case here gets a usable catalog from the site, so the last good copy comes first, then the
// shipped one, then an empty catalog that is still marked bundled. Malformed text, a number too
// large for a double and a catalog without apps all lead to the same fallback as being offline.
TEST_F(CatalogLoaderTest, FallbackOrder) {
    const struct {
        const char* name;
        std::optional<std::string> served;
        std::optional<std::string> lastGood;
        bool shipped;
        Source source;
        std::string id;
    } cases[] = {
        {"offline, last good copy", std::nullopt, catalogText("kept"), true, Source::lastGood,
         "com.quellmark.kestrin.kept"},
        {"offline, no copy", std::nullopt, std::nullopt, true, Source::bundled,
         "com.quellmark.kestrin.shipped"},
        {"not JSON", "<html>", catalogText("kept"), true, Source::lastGood, "com.quellmark.kestrin.kept"},
        {"number beyond a double", R"({"zz": 1e400, "apps": []})", catalogText("kept"), true,
         Source::lastGood, "com.quellmark.kestrin.kept"},
        {"empty published catalog", emptyCatalog, catalogText("kept"), true, Source::lastGood,
         "com.quellmark.kestrin.kept"},
        {"last good copy too new", std::nullopt, catalogText("kept", 2), true, Source::bundled,
         "com.quellmark.kestrin.shipped"},
        {"last good copy empty", std::nullopt, emptyCatalog, true, Source::bundled,
         "com.quellmark.kestrin.shipped"},
        {"nothing at all", std::nullopt, std::nullopt, false, Source::bundled, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so a copy left by the case before would hide the shipped
        // catalog.
        std::filesystem::remove_all(loader.lastGood.parent_path());
        if (c.lastGood) {
            std::filesystem::create_directories(loader.lastGood.parent_path());
            writeText(loader.lastGood, *c.lastGood);
        }
        served = c.served;
        shipped = c.shipped;
        CatalogLoader fresh = loader;
        const auto loaded = fresh.load(start, false);
        EXPECT_EQ(loaded.source, c.source);
        EXPECT_EQ(firstId(loaded), c.id);
        EXPECT_FALSE(loaded.newerPorvalis);
        if (c.lastGood) {
            // Falling back leaves the copy alone, even when it is too new or empty and was passed
            // over.
            EXPECT_EQ(readText(loader.lastGood), *c.lastGood);
        }
    }
}

// A document that is too new makes the loader prefer the shipped catalog over the last good copy.
// That choice outlasts loads without a fetch and a fetch with no apps, and ends when a usable
// catalog arrives.
TEST_F(CatalogLoaderTest, TooNewDocumentKeepsTheShippedCatalogUntilAGoodOne) {
    std::filesystem::create_directories(loader.lastGood.parent_path());
    writeText(loader.lastGood, catalogText("kept"));
    served = catalogText("future", 2);

    auto loaded = loader.load(start, false);
    EXPECT_EQ(loaded.source, Source::bundled);
    EXPECT_TRUE(loaded.newerPorvalis);
    EXPECT_EQ(readText(loader.lastGood), catalogText("kept"));

    loaded = loader.load(start + 10s, false);  // no fetch
    EXPECT_EQ(loaded.source, Source::bundled);
    EXPECT_TRUE(loaded.newerPorvalis);

    served = emptyCatalog;  // an empty catalog leaves the flag as it was
    EXPECT_TRUE(loader.load(start + 3600s, false).newerPorvalis);

    served = catalogText("fresh");
    loaded = loader.load(start + 7200s, false);
    EXPECT_EQ(loaded.source, Source::fresh);
    EXPECT_FALSE(loaded.newerPorvalis);
    // One second after the good fetch nothing is fetched, so the cleared flag must have been
    // remembered.
    EXPECT_FALSE(loader.load(start + 7201s, false).newerPorvalis);
    EXPECT_EQ(readText(loader.lastGood), catalogText("fresh"));
}

TEST_F(CatalogLoaderTest, TooNewWithoutAShippedCatalogFallsToTheLastGoodCopy) {
    std::filesystem::create_directories(loader.lastGood.parent_path());
    writeText(loader.lastGood, catalogText("kept"));
    served = catalogText("future", 2);
    shipped = false;
    const auto loaded = loader.load(start, false);
    EXPECT_EQ(loaded.source, Source::lastGood);
    // The flag is reported as false along with the last good copy, but it is not forgotten: the
    // next load, with that copy gone, reports it as true.
    EXPECT_FALSE(loaded.newerPorvalis);
    served.reset();
    std::filesystem::remove(loader.lastGood);
    // The empty catalog comes with both the remembered newerPorvalis and the fetchFailed of this
    // offline attempt.
    EXPECT_EQ(loader.load(start + 3600s, false),
              (CatalogLoader::Loaded{PorvalisCatalog{}, Source::bundled, true, true}));
}

TEST_F(CatalogLoaderTest, AFailedFetchIsReportedUntilAFetchSucceeds) {
    std::filesystem::create_directories(loader.lastGood.parent_path());
    writeText(loader.lastGood, catalogText("kept"));
    // The steps run in order on one loader, each at its offset from start. Those at 10, 10810 and
    // 21610 seconds fall within an hour of the last fetch, so what they serve is not read and the
    // earlier outcome is repeated. After the document that is too new at 14400, the source stays
    // bundled although a fresh copy was stored at 10800.
    const struct {
        const char* name;
        std::chrono::seconds at;
        std::optional<std::string> served;
        Source source;
        bool failed;
        bool slow = false;
    } steps[] = {
        {"offline: the last good copy", 0s, std::nullopt, Source::lastGood, true},
        {"within the hour, no fetch", 10s, catalogText("fresh"), Source::lastGood, true},
        {"not a catalog", 3600s, "<html>", Source::lastGood, true},
        {"no apps", 7200s, emptyCatalog, Source::lastGood, true},
        {"fresh", 10800s, catalogText("fresh"), Source::fresh, false},
        {"within the hour after it", 10810s, std::nullopt, Source::lastGood, false},
        {"too new: the site answered", 14400s, catalogText("future", 2), Source::bundled, false},
        {"offline again", 18000s, std::nullopt, Source::bundled, true},
        {"a slow site is no missing network", 21600s, std::nullopt, Source::bundled, true, true},
        {"within the hour after it", 21610s, catalogText("fresh"), Source::bundled, true, true},
        {"offline once more", 25200s, std::nullopt, Source::bundled, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        served = step.served;
        slow = step.slow;
        const auto loaded = loader.load(start + step.at, false);
        EXPECT_EQ(loaded.source, step.source);
        // Too new counts as an answer and clears the failure, while text that is no catalog, or
        // one without apps, counts as failed.
        EXPECT_EQ(loaded.fetchFailed, step.failed);
        // A timeout sets this flag in addition to fetchFailed, and the next plain failure clears
        // it again.
        EXPECT_EQ(loaded.fetchSlow, step.slow);
    }
}

TEST_F(CatalogLoaderTest, WithoutAURLNothingIsFetched) {
    // Even a forced load skips the fetch without a URL. That is no failure, and no fetch time is
    // recorded.
    loader.url.reset();
    served = catalogText("fresh");
    const auto loaded = loader.load(start, true);
    EXPECT_EQ(loaded.source, Source::bundled);
    EXPECT_FALSE(loaded.fetchFailed);
    EXPECT_EQ(fetches, 0);
    EXPECT_FALSE(loader.lastFetch());
}

TEST_F(CatalogLoaderTest, UnwritableLastGoodStillGivesTheFreshCatalog) {
    // A plain file takes the folder's name, so the last good copy cannot be written. The load must
    // still return what it fetched.
    writeText(dir.path() / "store", "a file where the folder should be");
    served = catalogText("fresh");
    EXPECT_EQ(loader.load(start, false).source, Source::fresh);
}

TEST(CatalogLoaderFile, LoadsWhatDecodes) {
    support::TempDir dir;
    writeText(dir.path() / "empty.json", emptyCatalog);
    writeText(dir.path() / "future.json", catalogText("future", 2));
    writeText(dir.path() / "broken.json", "{");
    const auto empty = CatalogLoader::loadFile(dir.path() / "empty.json");
    // Stops the test here if there is no result, as the next lines dereference it.
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->source, Source::file);
    EXPECT_TRUE(empty->catalog.apps.empty());
    // A schema that is too new, broken JSON and a missing file all give an empty result instead of
    // an exception.
    EXPECT_FALSE(CatalogLoader::loadFile(dir.path() / "future.json"));
    EXPECT_FALSE(CatalogLoader::loadFile(dir.path() / "broken.json"));
    EXPECT_FALSE(CatalogLoader::loadFile(dir.path() / "missing.json"));
}

}  // namespace
