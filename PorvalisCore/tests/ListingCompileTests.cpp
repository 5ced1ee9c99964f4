/*
 * Tests that run Listing::compile on a small site tree in a temporary folder and check the result
 * it returns: the new catalog text, the feeds to write, the changed paths and two separate lists
 * of warnings. A test first puts catalog.json-like text and appcast feeds on disk, then passes the
 * app listings in memory, since compile reads the first two from the folder. Compiling leaves the
 * catalog on disk as it was; Listing::write applies a result. Several tests therefore compile,
 * write and compile again to show that nothing is left to change.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "BuildSettings.h"
#include "PorvalisCore/Catalog/CatalogError.h"
#include "PorvalisCore/Publishing/Listing.h"
#include "PorvalisCore/Publishing/ListingCompile.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
namespace Listing = porvalis::Listing;
using nlohmann::json;
using porvalis::CatalogError;
using porvalis::ReleaseNotes;

namespace {

// The missing-feed warning prints this path, so the constant must match what compile looks up for
// velvikRow, character for character.
const std::string velvikFeed = "public/static/porvalis/velvik/appcast.xml";
const std::string hubFeed = "public/static/porvalis/appcast.xml";

// Puts the path on the host that compile is built for. A row whose download is on another host is
// handled differently, so tests of feeds and releases need their URLs from here.
std::string site(const std::string& path) {
    return "https://" + std::string(build::siteDomain) + path;
}

// The date is the same for each item, which is why expected releases carry 2025-12-01. There is no
// description, so notes in a result can only come from the listing.
std::string item(const std::string& version, std::int64_t build) {
    return "<item>\n<title>Version " + version + "</title>\n<sparkle:shortVersionString>" + version +
           "</sparkle:shortVersionString>\n<sparkle:version>" + std::to_string(build) +
           "</sparkle:version>\n<pubDate>Mon, 01 Dec 2025 10:00:00 +0000</pubDate>\n</item>\n";
}

// Keeps the order given, so a test can put builds out of order or tie them. An empty list still
// gives a readable feed, which compile treats differently from a missing file.
std::string feed(const std::vector<std::pair<std::string, std::int64_t>>& items) {
    std::string text = "<rss><channel>\n";
    for (const auto& [version, build] : items) text += item(version, build);
    return text + "</channel></rss>\n";
}

// Gives each version one paragraph, "Notes " plus the version. The default reviewedFor equals the
// version in velvikRow, so the reviewedFor warning stays away unless a test asks for it.
Listing::App app(const std::string& id, const std::vector<std::string>& versionsWithNotes,
                 const std::string& reviewedFor = "1.0") {
    Listing::App listing;
    listing.id = id;
    // Warnings take their Apps/Velvik/listing part from this folder and not from the app's name,
    // so the hub's warnings name Velvik too.
    listing.folder = "/dev/Apps/Velvik/listing";
    listing.reviewedFor = reviewedFor;
    for (const auto& version : versionsWithNotes)
        listing.notes.emplace(version, ReleaseNotes{{"Notes " + version}});
    return listing;
}

json velvikRow() {
    return {{"id", "com.example.velvik"},
            {"name", "Velvik"},
            {"version", "1.0"},
            {"build", 10},
            {"download", {{"url", site("/dl/velvik/Velvik.zip")}}}};
}

class Compile : public ::testing::Test {
protected:
    // Binary mode keeps the bytes as given. The stream is a temporary that closes at the end of
    // its statement, so the text is on disk before compile reads it.
    void put(const std::string& path, const std::string& text) const {
        fs::create_directories((dir.path() / path).parent_path());
        std::ofstream(dir.path() / path, std::ios::binary) << text;
    }
    void putCatalog(const json& apps) const {
        put(std::string(Listing::catalogPath), json{{"apps", apps}}.dump());
    }
    // Reads the compiled text, not the file on disk. An index past the last row gives null instead
    // of throwing, so a missing row shows up as a failed comparison.
    json compiledRow(const Listing::Result& result, std::size_t at = 0) const {
        return json::parse(result.catalog)["apps"][at];
    }

    // GoogleTest builds a new fixture for each test, so no catalog or feed carries over from one
    // test to the next.
    support::TempDir dir;
};

}  // namespace

// Three kinds of failure stay distinct: valid JSON of the wrong shape is a CatalogError, text that
// is not JSON is a parse_error, and a missing file is a system_error.
TEST_F(Compile, CatalogOfTheWrongShapeFails) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"array", "[]"},
        {"text among the rows", R"({"apps": [{"id": "a"}, "b"]})"},
        {"no apps", R"({"hub": {}})"},
        {"apps not an array", R"({"apps": {}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put(std::string(Listing::catalogPath), c.text);
        // A plain try block, because EXPECT_THROW checks the type but not the error's code.
        try {
            Listing::compile(dir.path(), {});
            ADD_FAILURE() << "compiled";
        } catch (const CatalogError& error) {
            EXPECT_EQ(error.code(), CatalogError::Code::readCorrupt);
        }
    }
    put(std::string(Listing::catalogPath), "{not json");
    EXPECT_THROW(Listing::compile(dir.path(), {}), json::parse_error);
    fs::remove(dir.path() / Listing::catalogPath);
    EXPECT_THROW(Listing::compile(dir.path(), {}), std::system_error);
}

TEST_F(Compile, RowsWithoutListingStayAndWarnOnlyWithDownload) {
    const json quiet = {{"id", "a"}, {"name", "Quiet"}, {"custom", {1, 2}}};
    // A download key holding null still counts as a download here, so this row warns while the row
    // without the key does not.
    const json nullDownload = {{"id", "b"}, {"name", "Velvik"}, {"download", nullptr}};
    putCatalog(json::array({quiet, nullDownload}));
    const auto result = Listing::compile(dir.path(), {});
    EXPECT_EQ(json::parse(result.catalog)["apps"], (json{quiet, nullDownload}));
    EXPECT_EQ(result.warnings,
              std::vector<std::string>{"Velvik: no listing (Apps/<App>/listing/listing.json with id b)"});
    EXPECT_TRUE(result.shotWarnings.empty());
}

// The feed offers 1.1, 1.2 and 1.3, but the listing has notes for the first two. Version 1.3 thus
// gives a warning and no release, leaving builds 12 and 11, newest first. The row says 1.3 while
// reviewedFor says 1.2, which adds the second warning.
TEST_F(Compile, RefreshesRowFromListingAndFeedThenFindsNothingChanged) {
    auto row = velvikRow();
    row["version"] = "1.3";
    row["kept"] = "as it was";
    putCatalog(json::array({row}));
    put(velvikFeed, feed({{"1.2", 12}, {"1.3", 13}, {"1.1", 11}}));
    auto listing = app("com.example.velvik", {"1.1", "1.2"}, "1.2");
    listing.line = "A line";

    const auto result = Listing::compile(dir.path(), {listing});
    const auto refreshed = compiledRow(result);
    EXPECT_EQ(refreshed["line"], "A line");
    // Keys that compile does not know must survive the refresh.
    EXPECT_EQ(refreshed["kept"], "as it was");
    ASSERT_EQ(refreshed["releases"].size(), 2u);
    EXPECT_EQ(refreshed["releases"][0],
              (json{{"version", "1.2"}, {"build", 12}, {"date", "2025-12-01"}, {"notes", {"Notes 1.2"}}}));
    EXPECT_EQ(refreshed["releases"][1]["build"], 11);
    EXPECT_EQ(result.warnings,
              (std::vector<std::string>{
                  "Velvik 1.3 has no notes (Apps/Velvik/listing/notes/1.3.txt)",
                  "Velvik: listing.json says reviewedFor 1.2, the catalog's version is 1.3"}));
    EXPECT_EQ(result.shotWarnings, std::vector<std::string>{"Velvik: no published screenshots "
                                                            "(public/static/porvalis/shots/velvik/<build>/"
                                                            "listing-shots.json)"});
    EXPECT_TRUE(result.feeds.contains(velvikFeed));
    EXPECT_EQ(result.changed, (std::vector<std::string>{std::string(Listing::catalogPath), velvikFeed}));

    // Once written, the same input must compile to the same bytes, or each run would report
    // changes.
    Listing::write(result, dir.path());
    EXPECT_TRUE(Listing::compile(dir.path(), {listing}).changed.empty());
}

// With no feed file there is nothing to rebuild releases from, so the old 0.9 entry stays although
// the listing has no notes for it. Compare the next test, where a feed that can be read but has no
// items removes the releases.
TEST_F(Compile, UnreadableFeedKeepsPublishedReleases) {
    auto row = velvikRow();
    row["releases"] = json::array({{{"version", "0.9"}, {"build", 9}}});
    putCatalog(json::array({row}));
    const auto result = Listing::compile(dir.path(), {app("com.example.velvik", {"1.0"})});
    EXPECT_EQ(compiledRow(result)["releases"], row["releases"]);
    EXPECT_EQ(result.warnings, std::vector<std::string>{"Velvik: no feed at " + velvikFeed});
}

TEST_F(Compile, FeedWithoutNotedItemsRemovesReleasesAndLongFeedsAreCapped) {
    std::vector<std::pair<std::string, std::int64_t>> items;
    std::vector<std::string> versions;
    // Builds rise through the feed, so the expected order must come from sorting. Sorting by
    // version text would fail too, as "1.9" comes after "1.15".
    for (int build = 1; build <= 15; ++build) {
        items.emplace_back("1." + std::to_string(build), build);
        versions.push_back("1." + std::to_string(build));
    }
    auto other = velvikRow();
    other["id"] = "com.example.other";
    other["download"]["url"] = site("/dl/other/Other.zip");
    other["releases"] = json::array({{{"version", "0.9"}}});
    putCatalog(json::array({velvikRow(), other}));
    put(velvikFeed, feed(items));
    put("public/static/porvalis/other/appcast.xml", feed({}));

    const auto result =
        Listing::compile(dir.path(), {app("com.example.velvik", versions), app("com.example.other", {})});
    const auto releases = compiledRow(result)["releases"];
    ASSERT_EQ(releases.size(), static_cast<std::size_t>(Listing::releasesWritten));
    EXPECT_EQ(releases[0]["build"], 15);
    // Counting down from 15, index 10 holds build 5. This needs releasesWritten to be at least 11;
    // with fewer entries the index on a const array would be out of range.
    EXPECT_EQ(releases[10]["build"], 5);
    EXPECT_FALSE(compiledRow(result, 1).contains("releases"));
}

// A download on another host keeps its screenshots and releases and gives no warning about a feed,
// but still takes the listing's points. The Orvey feed is read for releases, yet does not appear
// among the feeds to write.
TEST_F(Compile, OtherHostKeepsPicturesAndOrveyFeedIsNeverWritten) {
    auto foreign = velvikRow();
    foreign["download"]["url"] = "https://example.org/dl/velvik/Velvik.zip";
    foreign["screenshots"] = json::array({"kept"});
    foreign["releases"] = json::array({"kept"});
    auto orvey = velvikRow();
    orvey["id"] = "com.example.orvey";
    orvey["name"] = "Orvey";
    orvey["version"] = "2.0";
    orvey["download"]["url"] = site("/static/orvey/Orvey.zip");
    putCatalog(json::array({foreign, orvey}));
    put("public/static/orvey/appcast.xml", feed({{"2.0", 20}}));
    auto listing = app("com.example.velvik", {});
    listing.points = std::vector<std::string>{"One"};

    const auto result = Listing::compile(dir.path(), {listing, app("com.example.orvey", {"2.0"}, "2.0")});
    auto expected = foreign;
    expected["points"] = {"One"};
    // Compares the whole row, so a change to a key other than points fails as well.
    EXPECT_EQ(compiledRow(result), expected);
    EXPECT_EQ(compiledRow(result, 1)["releases"][0]["version"], "2.0");
    EXPECT_TRUE(result.feeds.empty());
    EXPECT_TRUE(result.warnings.empty());
}

// Without a hub listing or feed the hub entry stays as it is. With both, 3.1 and 3.2 share build 9
// and the earlier item, 3.1, wins. It is also the one version with notes, so one release remains
// and the other two versions warn.
TEST_F(Compile, HubTakesFirstItemWithHighestBuild) {
    const json hub = {{"version", "old"}};
    put(std::string(Listing::catalogPath), json{{"apps", json::array()}, {"hub", hub}}.dump());
    EXPECT_EQ(json::parse(Listing::compile(dir.path(), {}).catalog)["hub"], hub);

    put(hubFeed, feed({{"3.0", 7}, {"3.1", 9}, {"3.2", 9}}));
    const auto result = Listing::compile(dir.path(), {app(std::string(Listing::hubId), {"3.1"}, "3.0")});
    const auto compiled = json::parse(result.catalog)["hub"];
    EXPECT_EQ(compiled["version"], "3.1");
    EXPECT_EQ(compiled["build"], 9);
    EXPECT_EQ(compiled["releases"].size(), 1u);
    EXPECT_EQ(result.warnings, (std::vector<std::string>{
                                   "Porvalis 3.0 has no notes (Apps/Velvik/listing/notes/3.0.txt)",
                                   "Porvalis 3.2 has no notes (Apps/Velvik/listing/notes/3.2.txt)",
                                   "Porvalis: listing.json says reviewedFor 3.0, its feed's newest is 3.1"}));
}

// No listing applies here, so the layout alone makes the catalog count as changed. The search also
// checks that slashes are written plainly, not as escapes.
TEST_F(Compile, HandFormattedCatalogIsRewrittenInOneLayout) {
    put(std::string(Listing::catalogPath), "{\"apps\":[{\"id\":\"a\",\"url\":\"https://x/y\"}]}");
    const auto result = Listing::compile(dir.path(), {});
    EXPECT_EQ(result.changed, std::vector<std::string>{std::string(Listing::catalogPath)});
    EXPECT_NE(result.catalog.find("\"https://x/y\""), std::string::npos);
    Listing::write(result, dir.path());
    EXPECT_TRUE(Listing::compile(dir.path(), {}).changed.empty());
}

// A catalog must not announce releases whose feed was not written, so a failing feed has to stop
// write before it touches the catalog.
TEST_F(Compile, FailedFeedWriteLeavesCatalogUnwritten) {
    const auto catalogText = json{{"apps", json::array({velvikRow()})}}.dump();
    put(std::string(Listing::catalogPath), catalogText);
    put(velvikFeed, feed({{"1.0", 10}}));
    const auto result = Listing::compile(dir.path(), {app("com.example.velvik", {"1.0"})});
    // Both files must be due for writing; otherwise an untouched catalog would prove nothing.
    ASSERT_EQ(result.changed.size(), 2u);

    // A folder in the feed's place cannot be replaced by a file.
    fs::remove(dir.path() / velvikFeed);
    fs::create_directories(dir.path() / velvikFeed / "taken");
    EXPECT_THROW(Listing::write(result, dir.path()), std::system_error);
    std::ifstream in(dir.path() / Listing::catalogPath);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), catalogText);
}
