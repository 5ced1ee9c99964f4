/*
 * Checks how a catalog row is made from an app bundle and an archive, put back into the catalog's
 * text, and compared with a feed item. The fixture writes both into a temporary folder, and its
 * tests hand the paths to make, with or without an earlier row to carry values over from. The
 * remaining tests touch no files and work on JSON and XML text in memory. A refusal given as a
 * Failure is compared as a value, payload included.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Platform/Crypto/Sha256.h"
#include "PorvalisCore/Catalog/CatalogError.h"
#include "PorvalisCore/Publishing/CatalogRow.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
namespace CatalogRow = porvalis::CatalogRow;
using nlohmann::json;
using Kind = porvalis::PorvalisCatalog::Download::Kind;

namespace {

class MakeRow : public ::testing::Test {
protected:
    // Each call overwrites the same bundle, so only the last build asked for is on disk. An empty
    // minimumOS leaves its key out altogether, which lets an earlier row's value show through in
    // make.
    fs::path app(const std::string& build, const std::string& minimumOS = "") const {
        const auto bundle = dir.path() / "Velvik.app";
        fs::create_directories(bundle / "Contents");
        std::string keys =
            "<key>CFBundleIdentifier</key><string>com.example.velvik</string>"
            "<key>CFBundleShortVersionString</key><string>1.2</string>"
            "<key>CFBundleVersion</key><string>" +
            build + "</string>";
        if (!minimumOS.empty()) keys += "<key>LSMinimumSystemVersion</key><string>" + minimumOS + "</string>";
        std::ofstream(bundle / "Contents" / "Info.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" << keys
            << "</dict></plist>\n";
        return bundle;
    }
    // Writes the same 13 bytes each time, so a test can call it again after make and still get the
    // same size and digest.
    fs::path archive() const {
        const auto zip = dir.path() / "Velvik.zip";
        std::ofstream(zip) << "archive bytes";
        return zip;
    }

    const std::string url = "https://example.org/dl/velvik/Velvik.zip";
    support::TempDir dir;
};

std::string catalog(const json& apps) {
    return json{{"apps", apps}}.dump();
}

}  // namespace

TEST_F(MakeRow, FromNothingNamesEveryFact) {
    const auto made = CatalogRow::make(app("+42", "13.0"), archive(), Kind::zip, url, std::nullopt);
    const auto digest = platform::Sha256::ofFile(archive());
    // The expected Made holds an empty row, so this passes only if its equality leaves json out;
    // the row is compared on its own below. The build "+42" must come out as the number 42.
    EXPECT_EQ(made, (CatalogRow::Made{{}, "com.example.velvik", "1.2", 42, digest.bytes, digest.hex()}));
    EXPECT_EQ(made.json,
              (json{{"id", "com.example.velvik"},
                    {"version", "1.2"},
                    {"build", 42},
                    {"minimumOS", "13.0"},
                    {"name", "Velvik"},
                    {"download",
                     {{"url", url}, {"kind", "zip"}, {"bytes", digest.bytes}, {"sha256", digest.hex()}}}}));
}

TEST_F(MakeRow, KeepsNameAndOtherKeysButReplacesDownloadWhole) {
    const json row = {{"name", "Velvik Pro"},
                      {"minimumOS", "12.0"},
                      {"line", "kept"},
                      {"download", {{"url", "old"}, {"extra", true}}}};
    // The bundle names no minimum OS, so the row's "12.0" has to stay. The kind follows the
    // argument, not the archive's .zip ending.
    const auto made = CatalogRow::make(app("7"), archive(), Kind::dmg, url, row);
    EXPECT_EQ(made.json["name"], "Velvik Pro");
    EXPECT_EQ(made.json["minimumOS"], "12.0");
    EXPECT_EQ(made.json["line"], "kept");
    EXPECT_FALSE(made.json["download"].contains("extra"));
    EXPECT_EQ(made.json["download"]["kind"], "dmg");
}

TEST_F(MakeRow, RefusesWhatTheCatalogCouldNotCarry) {
    // Text that is no whole number is refused with the text itself as payload. "0" and "-3" do
    // parse, but fall below the lowest build, 1, and are refused with the number.
    const struct {
        const char* build;
        CatalogRow::Failure failure;
    } cases[] = {
        {"2025.1", CatalogRow::Failure::buildNotANumber("2025.1")},
        {"", CatalogRow::Failure::buildNotANumber("")},
        {"0", CatalogRow::Failure::buildBelowOne(0)},
        {"-3", CatalogRow::Failure::buildBelowOne(-3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.build);
        try {
            CatalogRow::make(app(c.build), archive(), Kind::zip, url, std::nullopt);
            // Reached when make throws nothing. ADD_FAILURE records that and goes on, so the later
            // cases still run.
            ADD_FAILURE() << "made";
        } catch (const CatalogRow::Failure& failure) {
            EXPECT_EQ(failure, c.failure);
        }
    }
    try {
        CatalogRow::make(dir.path() / "Missing.app", archive(), Kind::zip, url, std::nullopt);
        ADD_FAILURE() << "made";
    } catch (const CatalogRow::Failure& failure) {
        EXPECT_EQ(failure, CatalogRow::Failure::noBundle());
    }
    // The bundle is good here, so what fails is reading the archive, and that comes out as a
    // system error rather than a Failure.
    EXPECT_THROW(CatalogRow::make(app("1"), dir.path() / "none.zip", Kind::zip, url, std::nullopt),
                 std::system_error);
}

// With two rows of one id the first is found. "a.debug" is looked up as "a", while "a.Debug" keeps
// its ending and matches no row. Text that is no JSON, or no object, gives no row instead of an
// exception.
TEST(CatalogRows, FindRowDropsOnlyLowerCaseDebugSuffix) {
    const auto text = catalog({{{"id", "a"}, {"n", 1}}, {{"id", "a"}, {"n", 2}}});
    EXPECT_EQ(CatalogRow::findRow("a.debug", text), (json{{"id", "a"}, {"n", 1}}));
    EXPECT_EQ(CatalogRow::findRow("a.Debug", text), std::nullopt);
    EXPECT_EQ(CatalogRow::findRow("a", "not json"), std::nullopt);
    EXPECT_EQ(CatalogRow::findRow("a", "[]"), std::nullopt);
}

TEST(CatalogRows, ReplaceRowsPutsBackOrRefusesWhole) {
    const auto text = catalog({{{"id", "a"}, {"v", 1}}, {{"id", "b"}}});
    // Both new rows have the id "a": the later one, with v 3, wins, and "b" keeps its content and
    // place.
    const auto replaced = json::parse(
        CatalogRow::replaceRows({{{"id", "a"}, {"v", 2}}, {{"id", "a"}, {"v", 3}}}, text, "2026-01-02"));
    EXPECT_EQ(replaced["apps"], (json{{{"id", "a"}, {"v", 3}}, {{"id", "b"}}}));
    EXPECT_EQ(replaced["updated"], "2026-01-02");

    try {
        // "a" could be replaced, but the one unknown id refuses the whole call and is named in the
        // failure.
        CatalogRow::replaceRows({{{"id", "a"}}, {{"id", "zz"}}}, text, "x");
        ADD_FAILURE() << "replaced";
    } catch (const CatalogRow::Failure& failure) {
        EXPECT_EQ(failure, CatalogRow::Failure::unknownApp("zz"));
    }
    // Unlike findRow, replaceRows throws on a catalog it can't read, even with no rows to put
    // back.
    EXPECT_THROW(CatalogRow::replaceRows({}, "not json", "x"), json::parse_error);
    EXPECT_THROW(CatalogRow::replaceRows({}, R"({"apps": ["a"]})", "x"), porvalis::CatalogError);
}

TEST(CatalogRows, JsonTextKeepsSlashesAndSortsKeys) {
    EXPECT_EQ(CatalogRow::jsonText({{"b", "https://x/y"}, {"a", 1}}),
              "{\n  \"a\": 1,\n  \"b\": \"https://x/y\"\n}\n");
    // The byte 0xff is not valid UTF-8, which the JSON library refuses to write; jsonText turns
    // that into empty text.
    EXPECT_EQ(CatalogRow::jsonText({{"bad", "\xff"}}), "");
}

TEST(CatalogRows, FeedItemIsCheckedFactByFact) {
    const json row = {
        {"version", "1.2"}, {"build", 42}, {"download", {{"url", "https://x/a?b=c"}, {"bytes", 10485760}}}};
    // The decoy xyzurl stands before the real url, so a plain search for url= would pick up
    // "wrong".
    const std::string good =
        "<item>\n<sparkle:shortVersionString>1.2</sparkle:shortVersionString>\n"
        "<sparkle:version>42</sparkle:version>\n"
        "<enclosure xyzurl=\"wrong\" url=\"https://x/a?b=c\" length=\"10485760\"/>\n</item>";
    const struct {
        const char* name;
        std::string item;
        json row;
        // Names of the facts that differ, in the order version, build, url, length. A fact missing
        // on both sides agrees; one missing only from the item is listed, as is every fact of the
        // row when the item isn't XML. Entities are resolved before comparing (&#101; is "e"), but
        // blanks and line breaks inside a tag are kept, so " 42 " is not 42.
        std::vector<std::string> disagreeing;
    } cases[] = {
        {"same release", good, row, {}},
        {"an entity in the url",
         "<item><enclosure url=\"https://x/a?b=c&amp;d=&#101;\" length=\"10485760\"/></item>",
         json{{"download", {{"url", "https://x/a?b=c&d=e"}, {"bytes", 10485760}}}},
         {}},
        {"a CDATA version",
         "<item><sparkle:shortVersionString><![CDATA[1.2]]></sparkle:shortVersionString></item>",
         json{{"version", "1.2"}},
         {}},
        {"blanks inside the tags",
         "<sparkle:version> 42 </sparkle:version>",
         row,
         {"version", "build", "url", "length"}},
        {"no url on either side",
         "<item><sparkle:shortVersionString>1.2</sparkle:shortVersionString>"
         "<sparkle:version>42</sparkle:version><enclosure length=\"10485760\"/></item>",
         json{{"version", "1.2"}, {"build", 42}, {"download", {{"bytes", 10485760}}}},
         {}},
        {"only a look-alike attribute",
         "<e xyzurl=\"https://x/a?b=c\"/>",
         json{{"download", {{"url", "https://x/a?b=c"}}}},
         {"url"}},
        {"the word in plain text",
         "<item>url=\"https://x/a?b=c\"</item>",
         json{{"download", {{"url", "https://x/a?b=c"}}}},
         {"url"}},
        {"tag across a line", "<sparkle:version>4\n2</sparkle:version>", json{{"build", 42}}, {"build"}},
        {"not XML", "<item><sparkle:version>42</item>", json{{"build", 42}}, {"build"}},
        {"not XML, nothing in the row", "<item", json::object(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CatalogRow::checkFeedItem(c.row, c.item), c.disagreeing);
    }
}
